# Quadro 2
