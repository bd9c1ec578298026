#include "widgets/TEditDataNula.h"

#include "platform/Mensagens.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
QDate InterpretaTexto(const QString& texto)
{
    const QString limpo = texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "ddMMyyyy"}) {
        const QDate data = QDate::fromString(limpo, QString::fromLatin1(formato));
        if (data.isValid())
            return data;
    }
    return {};
}
} // namespace

TEditDataNula::TEditDataNula(QWidget* parent) : QWidget(parent)
{
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(10);
    edit_->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    botao_ = new QToolButton(this);
    botao_->setArrowType(Qt::DownArrow);
    botao_->setFocusPolicy(Qt::NoFocus);
    botao_->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(botao_);

    // The field takes the focus for its line edit, so focus colour and tab order see one edit.
    setFocusProxy(edit_);
    setFocusPolicy(edit_->focusPolicy());

    edit_->installEventFilter(this);
    connect(botao_, &QToolButton::clicked, this, &TEditDataNula::AbreCalendario);
    connect(edit_, &QLineEdit::editingFinished, this, &TEditDataNula::NormalizaTexto);
}

QString TEditDataNula::FormatoData() { return QStringLiteral("dd/MM/yyyy"); }

bool TEditDataNula::AbreCalendarioCom(const QKeyEvent& tecla)
{
    return tecla.key() == Qt::Key_Down && (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

QDate TEditDataNula::Data() const { return InterpretaTexto(edit_->text()); }

bool TEditDataNula::Vazia() const { return !Data().isValid(); }

bool TEditDataNula::TextoInvalido() const { return !edit_->text().trimmed().isEmpty() && Vazia(); }

QString TEditDataNula::Texto() const { return edit_->text(); }

void TEditDataNula::DefineData(const QDate& data)
{
    edit_->setText(data.isValid() ? data.toString(FormatoData()) : QString());
    if (data != ultimaData_) {
        ultimaData_ = data;
        emit DataAlterada(data);
    }
}

void TEditDataNula::NormalizaTexto()
{
    // Leaving the field shows a typed date in the field's own format. A text that is no date
    // stays as typed: putting an earlier date back would let a search or a statement run with
    // a date the user did not ask for.
    const QDate data = Data();
    if (data.isValid() || edit_->text().trimmed().isEmpty()) {
        DefineData(data);
    } else if (ultimaData_.isValid()) {
        ultimaData_ = QDate();
        emit DataAlterada(ultimaData_);
    }
}

bool TEditDataNula::eventFilter(QObject* objeto, QEvent* evento)
{
    // The calendar drops down from the keyboard as from the button.
    const bool tecla = objeto == edit_ && evento->type() == QEvent::KeyPress;
    if (tecla && AbreCalendarioCom(*static_cast<QKeyEvent*>(evento))) {
        AbreCalendario();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TEditDataNula::AbreCalendario()
{
    if (calendario_)
        return;
    auto* calendario = new QCalendarWidget(this);
    calendario->setWindowFlags(Qt::Popup);
    calendario->setAttribute(Qt::WA_DeleteOnClose);
    calendario->setGridVisible(true);
    calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDate atual = Data();
    calendario->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    connect(calendario, &QCalendarWidget::clicked, this, &TEditDataNula::EscolheDoCalendario);
    connect(calendario, &QCalendarWidget::activated, this, &TEditDataNula::EscolheDoCalendario);
    calendario_ = calendario;
    calendario->move(mapToGlobal(QPoint(0, height())));
    calendario->show();
    // The calendar takes the keys: arrows move the day, Enter picks it, Escape closes it.
    calendario->setFocus(Qt::PopupFocusReason);
}

void TEditDataNula::EscolheDoCalendario(const QDate& data)
{
    DefineData(data);
    if (calendario_)
        calendario_->close();
    edit_->setFocus(Qt::PopupFocusReason);
}

bool RecusaTextoInvalido(TEditDataNula& campo, const QString& nome)
{
    if (!campo.TextoInvalido())
        return false;
    MostraMensagem(QStringLiteral("O campo %1 contém \"%2\", que não é uma data válida. Digite uma data "
                                  "existente no formato dd/mm/aaaa.")
                       .arg(nome, campo.Texto().trimmed()),
                   QCoreApplication::applicationName(), IconeMensagem::Aviso);
    campo.setFocus();
    campo.Edit()->selectAll();
    return true;
}
