#include "config/Configuracao.h"

#include "platform/Caminhos.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The user's own folder under APPDATA: "/" as the separator when the variable's value has
// one anywhere, otherwise "\". Empty when APPDATA is unset or blank.
QString pastaDoUsuario()
{
    const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (appData.trimmed().isEmpty())
        return {};
    const QString separador = appData.contains('/') ? QStringLiteral("/") : QStringLiteral("\\");
    return appData + separador + "Tellurim" + separador + "TAVO_8" + separador;
}

bool modoPorUsuario()
{
    const TIniFile ini(PastaPrograma() + "TAVO.INI");
    return ini.ReadString("TAVO", "TERMINAL_SERVICES", "N").trimmed() == "S";
}

bool existeSemCaixa(const QString& pasta, const QString& nome)
{
    return QFileInfo::exists(LocalizaArquivoSemCaixa(CaminhoLocal(pasta), nome));
}

// Copies the program folder's file into the user's folder. A plain copy fails when the
// target exists; a forced one replaces it, through a temporary file so that a failed copy
// leaves the user's file as it was.
bool copiaParaUsuario(const QString& origem, const QString& destino, bool substitui)
{
    if (!substitui)
        return QFile::copy(origem, destino);
    QFile fonte(origem);
    if (!fonte.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = fonte.readAll();
    if (fonte.error() != QFileDevice::NoError)
        return false;
    QSaveFile alvo(destino);
    return alvo.open(QIODevice::WriteOnly) && alvo.write(bytes) == bytes.size() && alvo.commit();
}

} // namespace

QString CaminhoIni(const QString& NomeArquivo, bool ForcaCopia)
{
    const QString pastaPrograma = PastaPrograma();
    // Without APPDATA there is no per-user folder to form: the program folder's file is used.
    const QString pastaUsuario = pastaDoUsuario();
    if (pastaUsuario.isEmpty() || !modoPorUsuario())
        return pastaPrograma;

    const bool copiaExiste = existeSemCaixa(pastaUsuario, NomeArquivo);
    if (!copiaExiste || ForcaCopia) {
        const QString pastaLocal = CaminhoLocal(pastaUsuario);
        if (!QDir().mkpath(pastaLocal))
            return pastaPrograma;
        const QString origem = LocalizaArquivoSemCaixa(pastaPrograma, NomeArquivo);
        const QString destino = copiaExiste ? LocalizaArquivoSemCaixa(pastaLocal, NomeArquivo)
                                            : pastaLocal + NomeArquivo;
        if (!copiaParaUsuario(origem, destino, ForcaCopia))
            return pastaPrograma;
    }
    return existeSemCaixa(pastaUsuario, NomeArquivo) ? pastaUsuario : pastaPrograma;
}

QString LeVariavelAmbiente(const QString& NomeVariavel)
{
    return qEnvironmentVariable(NomeVariavel.toLocal8Bit().constData());
}

QString ArquivoConfiguracao() { return CaminhoIni("TAVO.INI", false) + "Tavo.ini"; }
