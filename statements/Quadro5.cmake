# Quadro 5: the generator of its three parts, its report and its window.
target_sources(pel_statements PRIVATE UClasseEnsinoQuadro5.cpp)
