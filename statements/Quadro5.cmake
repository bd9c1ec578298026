# Quadro 5
