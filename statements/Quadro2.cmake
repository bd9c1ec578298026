# Quadro 2: its generator, its report and its window.
target_sources(pel_statements PRIVATE UClasseEnsinoQuadro2.cpp)
target_sources(pel_relatorios PRIVATE RelatorioQuadro2.cpp)
target_sources(pel_janelas PRIVATE UQuadro2.cpp)
