# Quadro 5: the generator of its three parts, its report and its window.
target_sources(pel_statements PRIVATE UClasseEnsinoQuadro5.cpp)
target_sources(pel_relatorios PRIVATE RelatorioQuadro5.cpp)
target_sources(pel_janelas PRIVATE UQuadro5.cpp)
