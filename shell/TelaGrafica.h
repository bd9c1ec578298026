#pragma once
// Whether the graphical display the program is about to use can be reached. Qt ends the
// process with an abort and an English message when its platform cannot open its display;
// asking first lets the program tell the user in Portuguese and end normally.

// True unless the program would run on the X11 platform (the default, or as chosen by
// QT_QPA_PLATFORM or "-platform") and no X server answers on the display that DISPLAY or
// "-display" names. Other platforms (offscreen, vnc...) need no display and are not checked.
bool TelaGraficaDisponivel(int argc, char** argv);

// Once the signals are taken by the program's own thread (PreparaEncerramento): when the X
// server the check reached goes away, the process gets SIGHUP, as at a session's end, so that
// a statement in progress is interrupted and the program ends within seconds; the toolkit
// itself would only notice once the statement is over. Nothing happens when no X11 display
// was checked.
void VigiaTelaGrafica();

// What the program says when there is none.
extern const char* const kMensagemSemTelaGrafica;
