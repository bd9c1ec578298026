# Quadro 5 tests

# The generator of parts A, B and C on fixture databases, connected through the driver module.
pel_add_test(testes_quadro5
  SOURCES GeradorQuadro5Test.cpp AmbientePrograma.cpp
  LIBS pel_statements pel_fixture pel_imagens)
add_dependencies(testes_quadro5 dbxfb)

# The Quadro 5 report: golden texts of its PDF export, kept in RelatorioQuadro5/.
pel_add_golden_test(testes_relatorio_quadro5
  REFERENCIAS ${CMAKE_CURRENT_SOURCE_DIR}/RelatorioQuadro5
  SOURCES RelatorioQuadro5Test.cpp ApoioRelatorioQuadro.cpp
  LIBS pel_relatorios pel_report_test_support)

# The window: where it differs from the family, over fixture databases.
pel_add_test(testes_janela_quadro5
  SOURCES Quadro5JanelaTest.cpp AmbientePrograma.cpp
  LIBS pel_janelas pel_fixture Qt6::Test)
add_dependencies(testes_janela_quadro5 dbxfb)
