#!/usr/bin/env python3
# Reads a workbook with openpyxl, as a spreadsheet program would, and prints its first sheet as
# JSON: every non-empty cell (row and column from 1, "n" numbers with the shortest text that
# reads back as the stored value, "s" texts), the number format, and every column's width.
import json
import sys

import openpyxl

livro = openpyxl.load_workbook(sys.argv[1])
folha = livro.worksheets[0]
celulas = []
for linha in folha.iter_rows():
    for celula in linha:
        if celula.value is None:
            continue
        numero = isinstance(celula.value, (int, float)) and not isinstance(celula.value, bool)
        celulas.append({
            "linha": celula.row,
            "coluna": celula.column,
            "tipo": "n" if numero else "s",
            "valor": repr(celula.value) if numero else str(celula.value),
            "formato": celula.number_format,
        })
larguras = {}
for dimensao in folha.column_dimensions.values():
    if dimensao.min is None:
        continue
    for coluna in range(dimensao.min, dimensao.max + 1):
        larguras[str(coluna)] = dimensao.width
json.dump({"celulas": celulas, "larguras": larguras}, sys.stdout, ensure_ascii=False)
