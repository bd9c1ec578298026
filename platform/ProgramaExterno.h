#pragma once
// A program of the system that the module starts for the user (the print queue's `lp`, the
// mail program's `xdg-email`, the browser through `xdg-open`, a help viewer), and what the user
// is told when it fails: one message in Portuguese saying what could not be done, why and how
// to fix it, with the program's own words only as its detail (TextoComDetalhe).
//
// The program runs under /bin/sh and is called by its bare name, as the user would type it, so
// that its own messages name it so ("lp: ...", not "/usr/bin/lp: ...").

#include "platform/Erro.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class QProcess;

// The texts of the failures of one use of a program.
struct TextosFalhaPrograma {
    QString acao;      // what could not be done, the start of every message: "Não foi possível ..."
    QString ausente;   // why and how to fix it when none of the programs is installed
    QString recusou;   // why and how to fix it when the program ran and reported a failure
    // Exit statuses that have a meaning of their own for this program (why and how to fix it).
    QMap<int, QString> porCodigo;
};

// How a run to its end waits for its program on a window's thread: the window stays painted
// and the user may give up waiting ("Cancelar"). The windows' layer provides it; without one the
// thread waits blocked.
class EsperaPrograma {
public:
    enum class Fim { Terminou, PassouDoLimite, Desistiu };
    virtual ~EsperaPrograma() = default;
    // Returns once `processo` has finished, `limiteMs` have passed, or the user gave up waiting
    // (or the program is asked to end); the program may still run in the last two cases.
    virtual Fim Aguarda(QProcess& processo, int limiteMs) = 0;
};

// A run to its end that the user gave up waiting for: the program was stopped, and nothing is
// to be shown, as the user asked for it.
class ProgramaInterrompido : public Erro {
public:
    using Erro::Erro;
};

class ProgramaExterno {
public:
    // `alternativas`: the programs that do the work, the first one installed (on PATH) runs.
    ProgramaExterno(QStringList alternativas, QStringList argumentos, TextosFalhaPrograma textos);

    // Runs the program to its end with `entrada` on its standard input, waiting through
    // `espera` when given. Raises Erro with the message when it is not installed, ends with a
    // failure, or is still running after `limiteMs` (it is then stopped); ProgramaInterrompido
    // when the user gave up waiting (it is then stopped too).
    void Executa(const QByteArray& entrada, int limiteMs, EsperaPrograma* espera = nullptr) const;

    // Hands the work to a program that may stay open with it (a mail program, a browser, a
    // viewer): done once the program ended well or is still running after `esperaMs`, when it
    // goes on by itself. Raises Erro with the message when it ended with a failure.
    void Entrega(int esperaMs) const;

    // As Entrega, without waiting: returns at once, and a failure, when it comes, is shown to
    // the user (MostraMensagem, with the program's title).
    void EntregaSemEsperar(int esperaMs) const;

private:
    // The program found first on PATH, or empty.
    QString Instalado() const;
    QString Mensagem(const QString& motivo, const QString& detalhe = {}) const;
    // The message for a run of the program that ended with `codigo` (-1: ended abnormally),
    // having written `erros` on its error output.
    QString MensagemDoFim(const QString& programa, int codigo, const QByteArray& erros) const;

    QStringList alternativas_;
    QStringList argumentos_;
    TextosFalhaPrograma textos_;
};
