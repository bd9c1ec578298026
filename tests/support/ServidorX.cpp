#include "tests/support/ServidorX.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <bit>

namespace {

// The part of `pixel` that `mascara` selects, scaled to 0..255.
int componente(quint32 pixel, quint32 mascara)
{
    if (mascara == 0)
        return 0;
    const int deslocamento = std::countr_zero(mascara);
    const quint32 maximo = mascara >> deslocamento;
    return static_cast<int>(((pixel & mascara) >> deslocamento) * 255 / maximo);
}

// An XWD dump of a true-colour screen of 24 or 32 bits per pixel: a header of 25 big-endian
// 32-bit fields and a name, the colour map (12 bytes an entry), then the rows.
QImage leXwd(const QByteArray& dados)
{
    QDataStream entrada(dados);
    entrada.setByteOrder(QDataStream::BigEndian);
    quint32 campo[25] = {};
    for (quint32& valor : campo)
        entrada >> valor;
    const quint32 tamanhoCabecalho = campo[0], largura = campo[4], altura = campo[5], ordemBytes = campo[7],
                  bitsPorPixel = campo[11], bytesPorLinha = campo[12], mascaraR = campo[14],
                  mascaraG = campo[15], mascaraB = campo[16], cores = campo[19];
    const qsizetype inicio = qsizetype(tamanhoCabecalho) + qsizetype(cores) * 12;
    const quint32 bytesPorPixel = bitsPorPixel / 8;
    if (entrada.status() != QDataStream::Ok || (bitsPorPixel != 24 && bitsPorPixel != 32) ||
        dados.size() < inicio + qsizetype(bytesPorLinha) * altura)
        return {};
    QImage imagem(int(largura), int(altura), QImage::Format_RGB32);
    for (quint32 y = 0; y < altura; ++y) {
        const auto* linha = reinterpret_cast<const uchar*>(dados.constData() + inicio + qsizetype(y) * bytesPorLinha);
        for (quint32 x = 0; x < largura; ++x) {
            const uchar* b = linha + x * bytesPorPixel;
            quint32 pixel = 0;
            for (quint32 i = 0; i < bytesPorPixel; ++i)   // byte order 0: least significant first
                pixel |= quint32(b[ordemBytes == 0 ? i : bytesPorPixel - 1 - i]) << (8 * i);
            imagem.setPixel(int(x), int(y),
                            qRgb(componente(pixel, mascaraR), componente(pixel, mascaraG), componente(pixel, mascaraB)));
        }
    }
    return imagem;
}

} // namespace

ServidorX::ServidorX()
{
    // Xvfb picks a free display number itself and writes it once it accepts connections. It
    // does not reset when its last client leaves (the program's check of the display is one),
    // which would refuse the next connection for a moment.
    xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb_.start(QStringLiteral("Xvfb"),
                {"-displayfd", "1", "-noreset", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    if (!xvfb_.waitForStarted(60000))
        return;
    QElapsedTimer relogio;
    relogio.start();
    while (!xvfb_.canReadLine() && relogio.elapsed() < 60000 && xvfb_.state() == QProcess::Running)
        xvfb_.waitForReadyRead(100);
    bool numero = false;
    const int tela = QString::fromLatin1(xvfb_.readLine()).trimmed().toInt(&numero);
    if (numero)
        tela_ = QStringLiteral(":%1").arg(tela);
}

ServidorX::~ServidorX() { Termina(); }

QProcessEnvironment ServidorX::Ambiente() const
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), tela_);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return ambiente;
}

QImage ServidorX::CapturaTela() const
{
    QProcess xwd;
    xwd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xwd.start(QStringLiteral("xwd"), {"-root", "-silent", "-display", tela_});
    if (!xwd.waitForFinished(10000) || xwd.exitCode() != 0)
        return {};
    return leXwd(xwd.readAllStandardOutput());
}

void ServidorX::Termina()
{
    if (xvfb_.state() == QProcess::NotRunning)
        return;
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) {
        xvfb_.kill();
        xvfb_.waitForFinished(2000);
    }
}
