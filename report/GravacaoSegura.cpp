#include "report/GravacaoSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString Motivo(int codigo)
{
    switch (codigo) {
    case 0: return QStringLiteral("o gravador do formato não concluiu o arquivo");
    case ENOSPC: return QStringLiteral("o disco está cheio");
    case EDQUOT: return QStringLiteral("a cota de disco do usuário se esgotou");
    case EACCES:
    case EPERM: return QStringLiteral("não há permissão para gravar nesse local");
    case EROFS: return QStringLiteral("o disco é somente para leitura");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("a pasta não existe");
    case EISDIR: return QStringLiteral("já existe uma pasta com esse nome");
    case ENAMETOOLONG: return QStringLiteral("o nome do arquivo é longo demais");
    case EFBIG: return QStringLiteral("o arquivo ficou grande demais para o disco");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    default: return QStringLiteral("erro %1 do sistema").arg(codigo);
    }
}

// The file a write to `caminho` ends in: the one a symbolic link points to, so that the link
// survives the rename.
QString ArquivoFinal(const QString& caminho)
{
    const QFileInfo info(caminho);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

Erro ErroAoGravar(const QString& arquivo, int codigo)
{
    return Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(QDir::toNativeSeparators(arquivo), Motivo(codigo)));
}
} // namespace

// The temporary file's descriptor as a write-only device. Bytes are gathered in memory and
// written in large blocks; the system's error of the first failed write is kept, because it
// is the reason the user is told.
class DescritorGravacao : public QIODevice {
public:
    explicit DescritorGravacao(int descritor) : descritor_(descritor)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~DescritorGravacao() override
    {
        if (descritor_ >= 0)
            ::close(descritor_);
    }

    bool isSequential() const override { return true; }
    // The system's error of the write that failed, or 0.
    int ErroSistema() const { return erro_; }

    // Writes what is gathered, syncs it to disk and closes the descriptor; the system's error
    // when any of them fails, else 0.
    int Fecha()
    {
        int falha = Descarrega() ? 0 : erro_;
        if (falha == 0 && ::fsync(descritor_) != 0)
            falha = errno;
        if (::close(descritor_) != 0 && falha == 0)
            falha = errno;
        descritor_ = -1;
        close();
        return falha;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* dados, qint64 tamanho) override
    {
        if (erro_ != 0)
            return -1;
        acumulado_.append(dados, tamanho);
        if (acumulado_.size() >= kBloco && !Descarrega())
            return -1;
        return tamanho;
    }

private:
    static constexpr qsizetype kBloco = 256 * 1024;

    bool Descarrega()
    {
        qsizetype gravado = 0;
        while (erro_ == 0 && gravado < acumulado_.size()) {
            const ssize_t n = ::write(descritor_, acumulado_.constData() + gravado, size_t(acumulado_.size() - gravado));
            if (n > 0)
                gravado += n;
            else if (n < 0 && errno != EINTR)
                erro_ = errno;
            else if (n == 0)
                erro_ = EIO;
        }
        acumulado_.remove(0, gravado);
        if (erro_ != 0)
            setErrorString(Motivo(erro_));
        return erro_ == 0;
    }

    int descritor_;
    int erro_ = 0;
    QByteArray acumulado_;
};

GravacaoSegura::GravacaoSegura(QString alvo) : alvo_(std::move(alvo))
{
    const QString final = ArquivoFinal(alvo_);
    const QFileInfo info(final);
    if (info.isDir())
        throw ErroAoGravar(alvo_, EISDIR);
    int descritor = -1;
    while (descritor < 0) {
        // A short name of its own, so that any name the folder takes for the target is
        // writable (a name derived from the target's would be too long for the longest ones).
        temporario_ = info.absolutePath() + QStringLiteral("/.%1.tmp")
                                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        descritor = ::open(QFile::encodeName(temporario_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descritor < 0 && errno != EEXIST)
            throw ErroAoGravar(alvo_, errno);
    }
    arquivo_ = std::make_unique<DescritorGravacao>(descritor);
    // A file replaced keeps who may read it.
    struct stat anterior;
    if (::stat(QFile::encodeName(final).constData(), &anterior) == 0 && ::fchmod(descritor, anterior.st_mode & 07777) != 0) {
        const int falha = errno;
        arquivo_.reset();
        ::unlink(QFile::encodeName(temporario_).constData());
        throw ErroAoGravar(alvo_, falha);
    }
}

GravacaoSegura::~GravacaoSegura()
{
    if (confirmada_)
        return;
    arquivo_.reset();
    ::unlink(QFile::encodeName(temporario_).constData());
}

QIODevice& GravacaoSegura::Dispositivo() { return *arquivo_; }

Erro GravacaoSegura::Falha(int codigo) const
{
    return ErroAoGravar(alvo_, arquivo_->ErroSistema() != 0 ? arquivo_->ErroSistema() : codigo);
}

void GravacaoSegura::Conclui()
{
    if (!arquivo_->isOpen())
        return;
    if (const int falha = arquivo_->Fecha(); falha != 0)
        throw ErroAoGravar(alvo_, falha);
}

void GravacaoSegura::Substitui()
{
    if (::rename(QFile::encodeName(temporario_).constData(), QFile::encodeName(ArquivoFinal(alvo_)).constData()) != 0)
        throw ErroAoGravar(alvo_, errno);
    confirmada_ = true;
}

void GravacaoSegura::Confirma()
{
    Conclui();
    Substitui();
}

GravacaoSegura& GravacaoConjunta::Arquivo(const QString& alvo)
{
    if (!arquivos_.empty())
        arquivos_.back()->Conclui();
    return *arquivos_.emplace_back(std::make_unique<GravacaoSegura>(alvo));
}

void GravacaoConjunta::Confirma()
{
    for (const auto& arquivo : arquivos_)
        arquivo->Conclui();
    for (const auto& arquivo : arquivos_)
        arquivo->Substitui();
}
