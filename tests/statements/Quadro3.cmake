# Quadro 3 tests
