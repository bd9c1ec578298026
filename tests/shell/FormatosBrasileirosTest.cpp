// The program's formats and Qt's own texts are Brazilian whatever locale the process starts
// in: the same texts under C.UTF-8, pt_BR.UTF-8 and en_US.UTF-8.
#include "report/FormatoExibicao.h"
#include "shell/PrincipalSaude2013.h"
#include "shell/UConsultaContas.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Every expected text is a fixed Brazilian text, not one taken from the running locale, so the
// next test can rerun this one unchanged under other locales.
TEST(FormatosBrasileiros, NumerosDatasHorasMoedaENomes)
{
    // Two seconds before the year ends: field formats show 23:59 and DataHoraUsuario keeps
    // 23:59:58, while a format that rounded instead of cutting would show 01/01/2014.
    const QDateTime virada(QDate(2013, 12, 31), QTime(23, 59, 58));
    // caso is only the label printed when a comparison fails.
    const struct {
        const char* caso;
        QString texto;
        const char* esperado;
    } casos[] = {
        {"valor de relatório", FormataNumero(1234567.891, QStringLiteral("#,0.00;-#,0.00")), "1.234.567,89"},
        {"valor negativo", FormataNumero(-17730000, QStringLiteral("#,0.00")), "-17.730.000,00"},
        {"percentual", FormataNumero(15.5, QStringLiteral("0.00 %")), "15,50 %"},
        {"campo decimal sem formato", TextoExibicao(Value(Decimal{-123456, 2}), QString()), "-1234,56"},
        {"campo real sem formato", TextoExibicao(Value(0.25), QString()), "0,25"},
        {"campo data", TextoExibicao(Value(QDate(2013, 12, 31)), QString()), "31/12/2013"},
        {"campo data e hora", TextoExibicao(Value(virada), QString()), "31/12/2013 23:59"},
        {"legenda e consulta", DataHoraUsuario(virada), "31/12/2013 23:59:58"},
        {"moeda da consulta", TextoMoeda(Decimal{123456789, 2}), "R$\u00A01.234.567,89"},
        {"data por extenso", QLocale().toString(QDate(2013, 12, 31), QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")),
         "terça-feira, 31 de dezembro de 2013"},
        {"mês do calendário", QCalendarWidget().locale().standaloneMonthName(2), "fevereiro"},
        {"dia do calendário", QCalendarWidget().locale().dayName(6), "sábado"},
    };
    // Comparing std::string values makes gtest print both texts in full on a mismatch.
    for (const auto& caso : casos)
        EXPECT_EQ(caso.texto.toStdString(), caso.esperado) << caso.caso;

    // The box is never shown; only the texts Qt gives its standard buttons are read.
    QMessageBox pergunta(QMessageBox::Question, QStringLiteral("Exportação"), QStringLiteral("Substituir?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const struct {
        QMessageBox::StandardButton botao;
        const char* texto;
    } botoes[] = {{QMessageBox::Yes, "&Sim"}, {QMessageBox::No, "&Não"}, {QMessageBox::Cancel, "Cancelar"}};
    for (const auto& b : botoes)
        EXPECT_EQ(pergunta.button(b.botao)->text().toStdString(), b.texto);
}

// The test above, run by this same program in a process started under each locale.
TEST(FormatosBrasileiros, OsMesmosEmQualquerLocaleDoProcesso)
{
    for (const char* locale : {"C.UTF-8", "pt_BR.UTF-8", "en_US.UTF-8"}) {
        // Only LANG and LC_ALL may decide the child's locale, so every other LC_ variable and
        // LANGUAGE is removed from a copy of this process's environment.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const QString& variavel : ambiente.keys())
            if (variavel.startsWith(QStringLiteral("LC_")) || variavel == QStringLiteral("LANGUAGE"))
                ambiente.remove(variavel);
        ambiente.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        ambiente.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        QProcess teste;
        teste.setProcessEnvironment(ambiente);
        // Merged channels put stderr into the output that is printed when the child fails.
        teste.setProcessChannelMode(QProcess::MergedChannels);
        // The filter selects only the first test, so the child never starts children of its own.
        teste.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FormatosBrasileiros.NumerosDatasHorasMoedaENomes")});
        // A child still running after sixty seconds stops the loop, and the failure names the
        // locale.
        ASSERT_TRUE(teste.waitForFinished(60000)) << locale;
        const QString saida = QString::fromUtf8(teste.readAll());
        EXPECT_EQ(teste.exitCode(), 0) << locale << "\n" << saida.toStdString();
        // A zero exit code alone would also follow a filter that matched nothing; the count of one
        // passed test shows that the case really ran.
        EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test."))) << locale;
    }
}

} // namespace
