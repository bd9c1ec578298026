# Quadro 5 tests
