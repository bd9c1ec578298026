#pragma once
// Printing a report on a printer, from the preview. Printing needs Qt's print support (and with
// it Qt Widgets), which the report engine and the statement layouts do without.

class QPrinter;
class Relatorio;

// Prints the report on a printer already set up (the print dialog's choices, page range
// included). Like an export, it generates the report again, so the report's and the bands'
// events run again.
void ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora);
