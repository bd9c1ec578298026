#pragma once
// The frame the four statement reports share: the A4 landscape page, the page header with the
// body's identification (logo, name, address, tax number, fiscal year), the statement label,
// the period, the title, the subtitle and the unit, and the page footer with the layout label
// and the page description. What differs among the four is a table of values.

#include "report/PipelineClientDataSet.h"
#include "report/Relatorio.h"

class TClientDataSet;

// What differs among the four statement reports. Positions in millimetres from the left
// margin; heights in millimetres.
struct DiferencasMoldura {
    QString rotuloAnexo;              // "Anexo I"
    QString titulo;
    QString subtitulo;                // empty: none
    FonteRelatorio fonteSubtitulo;
    bool reguaEntreTituloESubtitulo = false;
    double reguaInicio = 0;           // the header's and footer's rules
    double reguaFim = 0;
    double alturaCabecalho = 0;
    bool cabecalhoCresce = false;
    double alturaRodape = 17.7;
    double reguaRodape = 6.9;         // the footer's rule, below the footer's top
    QString legendaLayout;            // ppLabelVersao's caption before the version suffix

    static DiferencasMoldura Quadro1();
    static DiferencasMoldura Quadro2();
    static DiferencasMoldura Quadro3();
    static DiferencasMoldura Quadro5();
};

class MolduraRelatorio {
public:
    // `cdsCliente`: the body's record (CLNT1, ENDERE, CGC, MEXER), closed at the end of every
    // run and opened again by the next; `cdsLogo`: the logo (LOGO), opened by the first run
    // that finds it closed. Both print their first record.
    MolduraRelatorio(const DiferencasMoldura& diferencas, TClientDataSet& cdsCliente, TClientDataSet& cdsLogo);
    virtual ~MolduraRelatorio();
    MolduraRelatorio(const MolduraRelatorio&) = delete;
    MolduraRelatorio& operator=(const MolduraRelatorio&) = delete;

    Relatorio relatorio;
    PipelineClientDataSet ppCliente;   // "Cliente"
    PipelineClientDataSet ppLogo;      // "Logotipo"

    Rotulo& TITULO;
    Rotulo& ppPeriodo;       // "Período: " + start + "  até  " + end, set by the window
    Rotulo& ppUnidade;       // "R$ 1" or "R$ 1000", set by the window's before-print handler
    Rotulo& ppLabelVersao;   // the layout caption, to which the window appends the version suffix
};
