# Quadro 3
target_sources(pel_statements PRIVATE UClasseEnsinoQuadro3.cpp)
target_sources(pel_relatorios PRIVATE RelatorioQuadro3.cpp)
target_sources(pel_janelas PRIVATE UQuadro3.cpp)
