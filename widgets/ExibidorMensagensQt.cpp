#include "widgets/ExibidorMensagensQt.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon iconeQt(IconeMensagem icone)
{
    switch (icone) {
    case IconeMensagem::Informacao: return QMessageBox::Information;
    case IconeMensagem::Aviso: return QMessageBox::Warning;
    case IconeMensagem::Erro: return QMessageBox::Critical;
    case IconeMensagem::Pergunta: return QMessageBox::Question;
    case IconeMensagem::Nenhum: break;
    }
    return QMessageBox::NoIcon;
}

// The messages separate their lines with a bare "\r" (the help warning with "\r\n"); Qt
// breaks lines at "\n" only.
QString comQuebrasQt(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace('\r', '\n');
    return texto;
}

} // namespace

void ExibidorMensagensQt::Mostra(const QString& texto, const QString& titulo, IconeMensagem icone)
{
    QMessageBox caixa(iconeQt(icone), titulo, comQuebrasQt(texto), QMessageBox::Ok);
    caixa.setTextFormat(Qt::PlainText);
    caixa.exec();
}
