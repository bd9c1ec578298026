// The stand-ins for the component packs: date field, radio group, link label, group bar, and
// the default error display of whatever leaves an event handler.
#include "platform/Erro.h"
#include "tests/support/GravadorMensagens.h"
#include "platform/ErroPadrao.h"
#include "widgets/TBarraGrupos.h"
#include "widgets/TEditDataNula.h"
#include "widgets/TGrupoRadio.h"
#include "widgets/TRotuloLink.h"

#include <QCalendarWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// One typed case: the text entered, the date it must yield, and the text the field shows
// afterwards.
struct CasoTexto {
    const char* digitado;
    QDate esperada;       // invalid: the field reads as empty
    const char* exibido;  // the text after leaving the field
};

TEST(EditDataNula, TextoDigitadoAoSairDoCampo)
{
    // These cases cover single-digit day and month padded to two digits, eight bare digits read as
    // day, month and year, 29 February valid in 2012 but not in 2013, letters, and empty input.
    const CasoTexto casos[] = {
        {"15/03/2013", QDate(2013, 3, 15), "15/03/2013"},
        {"5/3/2013", QDate(2013, 3, 5), "05/03/2013"},
        {"31122013", QDate(2013, 12, 31), "31/12/2013"},
        {"29/02/2012", QDate(2012, 2, 29), "29/02/2012"},
        {"29/02/2013", QDate(), "29/02/2013"},   // no such day: no date, the text stays as typed
        {"abc", QDate(), "abc"},
        {"", QDate(), ""},
    };
    for (const CasoTexto& caso : casos) {
        TEditDataNula campo;
        // Nothing moves the focus in the test, so editingFinished is emitted by hand to stand for
        // leaving the field.
        QTest::keyClicks(campo.Edit(), QString::fromUtf8(caso.digitado));
        emit campo.Edit()->editingFinished();
        EXPECT_EQ(campo.Data(), caso.esperada) << caso.digitado;
        EXPECT_EQ(campo.Vazia(), !caso.esperada.isValid()) << caso.digitado;
        EXPECT_EQ(campo.Texto(), QString::fromUtf8(caso.exibido)) << caso.digitado;
    }
}

// An impossible date clears the field's date instead of restoring the one set before. DataAlterada
// fires exactly once, carrying an invalid QDate, and the typed text stays visible.
TEST(EditDataNula, TextoInvalidoNuncaVoltaParaAUltimaData)
{
    for (const char* digitado : {"32/01/2013", "31/02/2013", "00/00/0000", "1/13/2013"}) {
        TEditDataNula campo;
        campo.DefineData(QDate(2013, 1, 1));
        QSignalSpy alteracoes(&campo, &TEditDataNula::DataAlterada);
        campo.Edit()->setText(QString::fromLatin1(digitado));
        emit campo.Edit()->editingFinished();
        EXPECT_FALSE(campo.Data().isValid()) << digitado;
        EXPECT_TRUE(campo.TextoInvalido()) << digitado;
        EXPECT_EQ(campo.Texto(), QString::fromLatin1(digitado));
        ASSERT_EQ(alteracoes.size(), 1) << digitado;
        EXPECT_EQ(alteracoes[0][0].toDate(), QDate()) << digitado;
    }
    // One field is reused here and editingFinished is never emitted, so TextoInvalido must be
    // judged from the current text alone. Blank text counts as empty, not as invalid.
    TEditDataNula campo;
    for (const char* digitado : {"", "  ", "15/03/2013"}) {
        campo.Edit()->setText(QString::fromLatin1(digitado));
        EXPECT_FALSE(campo.TextoInvalido()) << digitado;
    }
}

// The calendar exists only while open. After a pick it is deleted later, so deferred deletions
// must run before Calendario() reads null again.
TEST(EditDataNula, DataEscolhidaNoCalendario)
{
    TEditDataNula campo;
    campo.show();
    ASSERT_EQ(campo.Calendario(), nullptr);
    QTest::mouseClick(campo.Botao(), Qt::LeftButton);
    QCalendarWidget* calendario = campo.Calendario();
    ASSERT_NE(calendario, nullptr);
    emit calendario->clicked(QDate(2013, 8, 31));
    EXPECT_EQ(campo.Data(), QDate(2013, 8, 31));
    EXPECT_EQ(campo.Texto(), QStringLiteral("31/08/2013"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campo.Calendario(), nullptr);

    // Setting an invalid date empties both the date and the text.
    campo.DefineData(QDate());
    EXPECT_TRUE(campo.Vazia());
    EXPECT_TRUE(campo.Texto().isEmpty());
}

// Only Alt+Down opens the calendar. It opens on the field's date and takes the keyboard, so Right
// moves 30 August to 31 August and Return picks it. Escape closes it and keeps the date picked
// before.
TEST(EditDataNula, CalendarioPeloTeclado)
{
    TEditDataNula campo;
    campo.DefineData(QDate(2013, 8, 30));
    campo.show();
    campo.Edit()->setFocus();
    // Down alone and Alt with another key leave the calendar closed.
    QTest::keyClick(campo.Edit(), Qt::Key_Down);
    QTest::keyClick(campo.Edit(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(campo.Calendario(), nullptr);

    QTest::keyClick(campo.Edit(), Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendario = campo.Calendario();
    ASSERT_NE(calendario, nullptr);
    EXPECT_TRUE(calendario->isVisible());
    EXPECT_EQ(calendario->selectedDate(), QDate(2013, 8, 30));
    // The arrows move the day and Enter picks it.
    QWidget* teclado = QApplication::focusWidget();
    ASSERT_NE(teclado, nullptr);
    EXPECT_TRUE(teclado == calendario || calendario->isAncestorOf(teclado));
    QTest::keyClick(teclado, Qt::Key_Right);
    QTest::keyClick(teclado, Qt::Key_Return);
    EXPECT_EQ(campo.Data(), QDate(2013, 8, 31));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campo.Calendario(), nullptr);

    // Escape closes it and leaves the date.
    QTest::keyClick(campo.Edit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(campo.Calendario(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campo.Calendario(), nullptr);
    EXPECT_EQ(campo.Data(), QDate(2013, 8, 31));
}

// Mudando fires before the change, while ItemIndex still reports the old item. The handler can
// clear the bool it receives to refuse the change, and then the old radio button stays checked.
TEST(GrupoRadio, MudandoLeOItemAntigoEPodeRecusar)
{
    TGrupoRadio grupo(QString(), {QStringLiteral("Trimestre"), QStringLiteral("Quadrimestre")}, 2);
    grupo.DefineItemIndex(0);
    grupo.show();
    // Both values start at -2 so the checks show that the handler actually ran.
    int indiceDuranteMudanca = -2;
    int novoDuranteMudanca = -2;
    bool recusa = false;
    QObject::connect(&grupo, &TGrupoRadio::Mudando, [&](int novo, bool& permitido) {
        indiceDuranteMudanca = grupo.ItemIndex();
        novoDuranteMudanca = novo;
        permitido = !recusa;
    });

    QTest::mouseClick(grupo.Item(1), Qt::LeftButton);
    EXPECT_EQ(indiceDuranteMudanca, 0);
    EXPECT_EQ(novoDuranteMudanca, 1);
    EXPECT_EQ(grupo.ItemIndex(), 1);

    recusa = true;
    QTest::mouseClick(grupo.Item(0), Qt::LeftButton);
    EXPECT_EQ(grupo.ItemIndex(), 1);
    EXPECT_TRUE(grupo.Item(1)->isChecked());
    EXPECT_FALSE(grupo.Item(0)->isChecked());
}

// DefineAbridorEndereco replaces the function that opens addresses. A mouse click and Clica() each
// deliver the URL, which gives two entries.
TEST(RotuloLink, CliqueEntregaOEnderecoAoAbridor)
{
    QList<QUrl> abertos;
    DefineAbridorEndereco([&](const QUrl& url) {
        abertos.append(url);
        return true;
    });
    const QUrl endereco(QStringLiteral("https://exemplo.gov.br/arquivo.xls"));
    TRotuloLink link(QStringLiteral("Clique aqui"), endereco);
    link.setFont(QFont(QStringLiteral("Tahoma")));
    // The label stays underlined even after a font without underline is set on it.
    EXPECT_TRUE(link.font().underline());
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    link.Clica();
    // The default opener is restored before any ASSERT, so a failing check cannot leave the
    // recorder installed for later tests.
    DefineAbridorEndereco({});
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_EQ(abertos[0], endereco);
    EXPECT_EQ(abertos[1], endereco);
}

// The first group added starts open. Clicking another group's header opens that group and closes
// the open one, PodeFechar false stops a group closing from its own header, and clicking an open
// group's header closes it, leaving no group open.
TEST(BarraGrupos, UmGrupoAbertoPorVez)
{
    TBarraGrupos barra(Qt::darkCyan);
    TGrupoBarra* saude = barra.AdicionaGrupo(QStringLiteral("Saúde"), 113, Qt::darkCyan);
    TGrupoBarra* outro = barra.AdicionaGrupo(QStringLiteral("Outro"), 50, Qt::darkCyan);
    saude->PodeFechar = false;
    barra.show();
    EXPECT_TRUE(saude->Aberto());
    EXPECT_FALSE(outro->Aberto());

    QTest::mouseClick(saude->Cabecalho(), Qt::LeftButton);
    EXPECT_TRUE(saude->Aberto());   // cannot be closed

    QTest::mouseClick(outro->Cabecalho(), Qt::LeftButton);
    EXPECT_FALSE(saude->Aberto());
    EXPECT_TRUE(outro->Aberto());

    QTest::mouseClick(outro->Cabecalho(), Qt::LeftButton);
    EXPECT_FALSE(outro->Aberto());
}

// Whatever a handler connected to a signal throws, it is shown with the default display and
// the program goes on: the next event is handled as usual.
TEST(ErroPadrao, AnErrorLeavingAnEventHandlerIsShownAndTheProgramGoesOn)
{
    // The message title must come from the application name.
    const QString titulo = QStringLiteral("Módulo de Teste");
    QCoreApplication::setApplicationName(titulo);
    struct Caso {
        const char* nome;
        std::function<void()> falha;
        const char* mensagem;   // nullptr: nothing to show
    };
    // An Erro subclass shows its own text, a std::exception shows what(), any other thrown value
    // shows the generic text, and a handler that does not throw shows nothing.
    const Caso casos[] = {
        {"Erro", [] { throw ErroBancoDados(QStringLiteral("Tabela desconhecida")); }, "Tabela desconhecida"},
        {"std::exception", [] { throw std::runtime_error("falha de leitura"); }, "falha de leitura"},
        {"anything else", [] { throw 42; }, "Ocorreu um erro inesperado e a operação não foi concluída."},
        {"no error", [] {}, nullptr},
    };
    for (const Caso& c : casos) {
        GravadorMensagens gravador;
        QPushButton botao(QStringLiteral("Executar"));
        botao.show();
        int concluidas = 0;
        bool falhar = true;
        // Protegido wraps the handler, and the button is the connection's context. concluidas
        // counts only the runs that got past the throw.
        QObject::connect(&botao, &QPushButton::clicked, &botao, Protegido([&] {
                             if (falhar)
                                 c.falha();
                             ++concluidas;
                         }));
        QTest::mouseClick(&botao, Qt::LeftButton);
        if (c.mensagem) {
            ASSERT_EQ(gravador.mensagens.size(), 1u) << c.nome;
            EXPECT_EQ(gravador.mensagens[0].texto, QString::fromUtf8(c.mensagem)) << c.nome;
            EXPECT_EQ(gravador.mensagens[0].titulo, titulo) << c.nome;
            EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Erro) << c.nome;
            EXPECT_EQ(concluidas, 0) << c.nome;   // the handler stopped where it threw
        } else {
            EXPECT_TRUE(gravador.mensagens.empty());
            EXPECT_EQ(concluidas, 1);
        }

        // Events go on: a click and a queued call run, and show nothing more.
        falhar = false;
        QTest::mouseClick(&botao, Qt::LeftButton);
        QMetaObject::invokeMethod(&botao, [&] { ++concluidas; }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        // With an error, the count is 0 after the first click, then 1 after the second click and 2
        // after the queued call. Without one it is 1, 2, 3.
        EXPECT_EQ(concluidas, c.mensagem ? 2 : 3) << c.nome;
        EXPECT_EQ(gravador.mensagens.size(), c.mensagem ? 1u : 0u) << c.nome;
    }
}

// A queued call and a timer are events too: their errors take the same way.
TEST(ErroPadrao, ErrorsOfQueuedCallsAndTimersAreShownToo)
{
    // Nothing wraps these lambdas, so the messages have to come from where the events are
    // delivered.
    GravadorMensagens gravador;
    QObject contexto;
    QMetaObject::invokeMethod(&contexto, [] { throw std::logic_error("na fila"); }, Qt::QueuedConnection);
    QTimer::singleShot(0, &contexto, [] { throw ErroDataSet(QStringLiteral("no temporizador")); });
    // The wait lasts up to 60000 ms, until both messages arrive.
    EXPECT_TRUE(QTest::qWaitFor([&gravador] { return gravador.mensagens.size() >= 2; }, 60000));
    QStringList textos;
    for (const MensagemGravada& mensagem : gravador.mensagens)
        textos << mensagem.texto;
    // The test does not fix which of the two runs first, so the texts are sorted before comparing.
    textos.sort();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("na fila"), QStringLiteral("no temporizador")}));
}

} // namespace
