#include "platform/Ajuda.h"

#include "platform/ProgramaExterno.h"

namespace {
// A viewer that cannot open the file says so within a few seconds; one still open by then
// shows the topic.
constexpr int kEsperaVisualizador = 5000;
} // namespace

void ExibeTopicoAjuda(const QString& arquivoComTopico)
{
    const TextosFalhaPrograma textos{
        .acao = QStringLiteral("Não foi possível abrir a ajuda"),
        .ausente = QStringLiteral("nenhum programa que mostre arquivos de ajuda (.chm) está instalado. Instale o "
                                  "xchm (pacote xchm) ou o KchmViewer (pacote kchmviewer)."),
        .recusou = QStringLiteral("o programa de ajuda não conseguiu mostrar o arquivo \"%1\". Verifique se o "
                                  "arquivo está completo, ou instale-o de novo pela atualização do item \"Arquivo "
                                  "de Ajuda do Módulo Ensino\".")
                       .arg(arquivoComTopico.section(QStringLiteral("::"), 0, 0)),
        .porCodigo = {},
    };
    ProgramaExterno(QStringList{QStringLiteral("xchm"), QStringLiteral("kchmviewer")}, QStringList{arquivoComTopico}, textos)
        .EntregaSemEsperar(kEsperaVisualizador);
}
