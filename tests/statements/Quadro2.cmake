# Quadro 2 tests
