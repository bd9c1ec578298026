# Quadro 3 tests

# The generator on fiscal-year databases built for each test, connected through the driver
# module.
pel_add_test(testes_quadro3
  SOURCES GeradorQuadro3Test.cpp AmbientePrograma.cpp
  LIBS pel_statements pel_fixture pel_imagens)
add_dependencies(testes_quadro3 dbxfb)
