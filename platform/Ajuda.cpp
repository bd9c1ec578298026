/*
 * Starts the first of xchm or kchmviewer found on PATH on the given help topic, without waiting
 * for it to finish.
 */
#include "platform/Ajuda.h"

#include "platform/Encerramento.h"

#include <QProcess>
#include <QStandardPaths>

bool ExibeTopicoAjuda(const QString& arquivoComTopico)
{
    // The second viewer is tried only when the first is not found. A failed start of the first
    // returns false.
    for (const char* visualizador : {"xchm", "kchmviewer"}) {
        const QString programa = QStandardPaths::findExecutable(QString::fromLatin1(visualizador));
        if (!programa.isEmpty()) {
            QProcess visualizador;
            visualizador.setProgram(programa);
            visualizador.setArguments({arquivoComTopico});
            DesbloqueiaSinaisNoFilho(visualizador);
            return visualizador.startDetached();
        }
    }
    return false;
}
