# Quadro 3
