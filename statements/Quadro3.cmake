# Quadro 3
target_sources(pel_statements PRIVATE UClasseEnsinoQuadro3.cpp)
