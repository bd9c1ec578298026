#pragma once
// Printing a report on a printer, from the preview. Printing needs Qt's print support (and with
// it Qt Widgets), which the report engine and the statement layouts do without.

#include <QString>

class QPrinter;
class Relatorio;

// Prints the report on a printer already set up (the print dialog's choices, page range
// included) and returns what the status bar tells of it: the file written, or the queue and the
// job that the print system took. Raises Erro when the file cannot be written, or when the
// print system refuses the job or has no such queue. Like an export, it generates the report
// again, so the report's and the bands' events run again.
QString ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora);
