# Quadro 2 tests

# The generator against fixture databases, connected through the driver module.
pel_add_test(testes_quadro2
  SOURCES GeradorQuadro2Test.cpp AmbientePrograma.cpp
  LIBS pel_statements pel_fixture pel_imagens)
add_dependencies(testes_quadro2 dbxfb)
