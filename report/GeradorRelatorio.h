#pragma once
// The layout engine behind Relatorio::Gera and sub-reports.

#include "report/PaginaRelatorio.h"

class CorpoRelatorio;
class Relatorio;

// Both passes of a report's generation, the pages going to `destino` one at a time.
void GeraRelatorio(Relatorio& relatorio, DestinoPaginas& destino);

// Lays a sub-report's body out at full length from `origem`, adding what it draws to `saida`
// when there is one; returns its height.
double GeraSubRelatorio(CorpoRelatorio& corpo, QPointF origem, ElementosPagina* saida);
