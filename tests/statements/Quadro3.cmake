# Quadro 3 tests

# The generator on fiscal-year databases built for each test, connected through the driver
# module.
pel_add_test(testes_quadro3
  SOURCES GeradorQuadro3Test.cpp AmbientePrograma.cpp
  LIBS pel_statements pel_fixture pel_imagens)
add_dependencies(testes_quadro3 dbxfb)

# The report: the body's lines against its rows, golden texts of its PDF export kept in
# RelatorioQuadro3/.
pel_add_golden_test(testes_relatorio_quadro3
  REFERENCIAS ${CMAKE_CURRENT_SOURCE_DIR}/RelatorioQuadro3
  SOURCES RelatorioQuadro3Test.cpp ApoioRelatorioQuadro.cpp
  LIBS pel_relatorios pel_report_test_support)

# The window: where it differs from the family, over fixture databases.
pel_add_test(testes_janela_quadro3
  SOURCES Quadro3JanelaTest.cpp AmbientePrograma.cpp
  LIBS pel_janelas pel_fixture Qt6::Test)
add_dependencies(testes_janela_quadro3 dbxfb)

# The window's generation in a program of its own that ends as the real program does, for the
# tests that take its display away in the middle of it.
find_library(PEL_XCB_TESTE xcb REQUIRED)
add_executable(gera_quadro3 GeraQuadro3AteOFim.cpp ${CMAKE_SOURCE_DIR}/shell/TelaGrafica.cpp)
target_link_libraries(gera_quadro3 PRIVATE pel_janelas ${PEL_XCB_TESTE})
target_include_directories(gera_quadro3 PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(testes_janela_quadro3 gera_quadro3)
