#include "platform/Ajuda.h"

#include <QProcess>
#include <QStandardPaths>

bool ExibeTopicoAjuda(const QString& arquivoComTopico)
{
    for (const char* visualizador : {"xchm", "kchmviewer"}) {
        const QString programa = QStandardPaths::findExecutable(QString::fromLatin1(visualizador));
        if (!programa.isEmpty())
            return QProcess::startDetached(programa, {arquivoComTopico});
    }
    return false;
}
