#include "widgets/Aplicacao.h"

#include "platform/ErroPadrao.h"

bool Aplicacao::notify(QObject* destino, QEvent* evento)
{
    try {
        return QApplication::notify(destino, evento);
    } catch (...) {
        MostraErroCorrente();
        return true;   // dealt with here: no one further up is to handle the event
    }
}
