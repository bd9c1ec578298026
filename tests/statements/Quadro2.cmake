# Quadro 2 tests

# The generator against fixture databases, connected through the driver module.
pel_add_test(testes_quadro2
  SOURCES GeradorQuadro2Test.cpp AmbientePrograma.cpp
  LIBS pel_statements pel_fixture pel_imagens)
add_dependencies(testes_quadro2 dbxfb)

# The report: the body's lines against its rows, golden texts of its PDF export kept in
# RelatorioQuadro2/.
pel_add_golden_test(testes_relatorio_quadro2
  REFERENCIAS ${CMAKE_CURRENT_SOURCE_DIR}/RelatorioQuadro2
  SOURCES RelatorioQuadro2Test.cpp ApoioRelatorioQuadro.cpp
  LIBS pel_relatorios pel_report_test_support)

# The window: where it differs from the family, over fixture databases.
pel_add_test(testes_janela_quadro2
  SOURCES Quadro2JanelaTest.cpp AmbientePrograma.cpp
  LIBS pel_janelas pel_fixture Qt6::Test)
add_dependencies(testes_janela_quadro2 dbxfb)
