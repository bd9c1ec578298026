#include "config/Configuracao.h"

#include "platform/Arquivos.h"
#include "platform/Caminhos.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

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
// target exists; a forced one replaces it. Either way a failed copy leaves no partial file.
bool copiaParaUsuario(const QString& origem, const QString& destino, bool substitui)
{
    if (!substitui && QFileInfo::exists(destino))
        return false;
    const auto bytes = LeArquivoInteiro(origem);
    return bytes && GravaArquivoInteiro(destino, *bytes);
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
