# Quadro 5 tests

# The generator of parts A, B and C on fixture databases, connected through the driver module.
pel_add_test(testes_quadro5
  SOURCES GeradorQuadro5Test.cpp
  LIBS pel_statements pel_fixture)
add_dependencies(testes_quadro5 dbxfb)
