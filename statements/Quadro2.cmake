# Quadro 2: its generator, its report and its window.
target_sources(pel_statements PRIVATE UClasseEnsinoQuadro2.cpp)
