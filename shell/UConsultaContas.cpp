#include "shell/UConsultaContas.h"

#include "config/BaseDados.h"
#include "platform/Erro.h"
#include "platform/Mensagens.h"
#include "platform/Win1252.h"
#include "shell/PrincipalSaude2013.h"
#include "statements/UAguardeVista.h"
#include "platform/ErroPadrao.h"
#include "widgets/TEditDataNula.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TFrmConsultaContas* FrmConsultaContas = nullptr;

namespace {

// The journal's lines that have an account, with their classification, summed per group.
const QString kSelectBase = QStringLiteral(
    "SELECT        P.BALCO,"
    "         P.DATAE,"
    "         COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS \"FUNCAO\","
    "         COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS \"SUBFUNCAO\","
    "         P.FONGRUPO, COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\","
    "         COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\","
    "         COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS \"CATEC\", T.NOME,"
    "         CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"EMPENHADO\""
    "         FROM CONDIA_TCE P"
    "         LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO"
    "         LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO"
    "         LEFT JOIN DESDIS D       ON D.FICHA     = P.FICHA_DES"
    "         LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP"
    "         LEFT JOIN TABCATEC T     ON T.CATEC     = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)"
    "         LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))"
    "     WHERE (NOT P.BALCO IS NULL) ");

const QString kAgrupamento = QStringLiteral("        GROUP BY 1,2,3,4,5,6,7,8,9");
const QString kOrdem = QStringLiteral("        ORDER BY 1,2,3,5,6,8");

const QString kFuncaoEfetiva =
    QStringLiteral("COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
const QString kSubfuncaoEfetiva =
    QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");

// Each condition is the text the user's value would be written into, with a parameter where
// the value stands, so that a quote or any other character typed is matched as itself:
// - a LIKE parameter stands for the quoted pattern, quotes included. Firebird would give it
//   the compared column's type and reject a pattern longer than the column ("string right
//   truncation"), so it is cast to the longest VARCHAR the engine accepts.
// - the two date parameters stand for the quoted dates, quotes included.
// - the function and subfunction parameters stand for the unquoted numbers. Cast to INTEGER,
//   they are compared numerically with the classification texts ('08' equals 8), as the
//   numbers written into the text would be; uncast they would take the texts' type.
constexpr int kTamanhoPadrao = 32765;
const QString kPadrao = QStringLiteral("CAST(:%1 AS VARCHAR(%2))");
const QString kInteiro = QStringLiteral("CAST(:%1 AS INTEGER)");

QString Padrao(const QString& parametro) { return kPadrao.arg(parametro).arg(kTamanhoPadrao); }
QString Inteiro(const QString& parametro) { return kInteiro.arg(parametro); }

// The window's client size as designed.
constexpr int kLarguraForm = 909;
constexpr int kAlturaForm = 439;
// NOME, the ninth of TDataSourceConsulta::Colunas(): the one column that yields room.
constexpr int kColunaNome = 8;

// The dates go as the day.month.year texts that the engine reads into the timestamp DATAE, so
// both stand for midnight: the range ends where the statements' journal queries end (on or
// before the period-end date), and the inquiry lists the same entries that they sum.
QString TextoData(const QDate& dia) { return dia.toString(QStringLiteral("dd.MM.yyyy")); }

class MontagemConsulta {
public:
    void Prefixo(const QString& coluna, const QString& parametro, const QString& texto)
    {
        if (texto.isEmpty())
            return;
        filtro_ += " AND (" + coluna + " LIKE " + Padrao(parametro) + ") ";
        comando_.parametros.emplace_back(parametro, Value(texto + '%'));
    }

    void Periodo(const std::optional<std::pair<QDate, QDate>>& periodo)
    {
        if (!periodo)
            return;
        filtro_ += QStringLiteral(" AND (P.DATAE >= :DATAINI AND P.DATAE <= :DATAFIM)");
        comando_.parametros.emplace_back(QStringLiteral("DATAINI"), Value(TextoData(periodo->first)));
        comando_.parametros.emplace_back(QStringLiteral("DATAFIM"), Value(TextoData(periodo->second)));
    }

    void Subfuncoes(const std::optional<std::pair<int, int>>& faixa)
    {
        if (!faixa)
            return;
        filtro_ += " AND (((" + kSubfuncaoEfetiva + " >= " + Inteiro(QStringLiteral("SUBFUNCAOINI")) +
                   ") " + "  AND  (" + kSubfuncaoEfetiva + " <= " +
                   Inteiro(QStringLiteral("SUBFUNCAOFIM")) + "))) ";
        comando_.parametros.emplace_back(QStringLiteral("SUBFUNCAOINI"), Value(std::int32_t(faixa->first)));
        comando_.parametros.emplace_back(QStringLiteral("SUBFUNCAOFIM"), Value(std::int32_t(faixa->second)));
    }

    void Funcao(const std::optional<int>& funcao)
    {
        if (!funcao)
            return;
        filtro_ += " AND (" + kFuncaoEfetiva + " =  " + Inteiro(QStringLiteral("FUNCAO")) + ") ";
        comando_.parametros.emplace_back(QStringLiteral("FUNCAO"), Value(std::int32_t(*funcao)));
    }

    ComandoConsulta Comando()
    {
        comando_.texto = kSelectBase + filtro_ + kAgrupamento + kOrdem;
        return std::move(comando_);
    }

private:
    QString filtro_;
    ComandoConsulta comando_;
};

// The magnifier on "Pesquisa".
QIcon IconePesquisa()
{
    QPixmap figura(16, 16);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(0, 60, 116), 2));
    pintor.setBrush(QColor(200, 225, 255));
    pintor.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    pintor.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    pintor.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(figura);
}

bool MesmoNome(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString NomeTipo(FieldType tipo)
{
    switch (tipo) {
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Decimal: return QStringLiteral("Decimal");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::TimeStamp: return QStringLiteral("TimeStamp");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return QString();
}

// The result must bring the grid's fields with their types. A text wider than its grid field
// would be cut and an amount of other decimals shown wrongly, so such a result fails, as one
// with a field of another type does. A narrower text is shown whole.
void ConfereCampos(const std::vector<FieldDef>& recebidos)
{
    for (const TDataSourceConsulta::Coluna& coluna : TDataSourceConsulta::Colunas()) {
        const auto def = std::find_if(recebidos.begin(), recebidos.end(),
                                      [&](const FieldDef& d) { return MesmoNome(d.name, coluna.campo); });
        if (def == recebidos.end())
            throw ErroDataSet("cdsConsulta: campo '" + coluna.campo + "' não encontrado.");
        if (def->type != coluna.tipo)
            throw ErroDataSet("Tipo incompatível no campo '" + coluna.campo + "': esperado " +
                              NomeTipo(coluna.tipo) + ", recebido " + NomeTipo(def->type) + ".");
        const bool cabe = def->type == FieldType::String ? def->size <= coluna.tamanho
                                                         : def->size == coluna.tamanho;
        if (!cabe)
            throw ErroDataSet("Tamanho incompatível no campo '" + coluna.campo + "': esperado " +
                              QString::number(coluna.tamanho) + ", recebido " +
                              QString::number(def->size) + ".");
    }
}

} // namespace

ComandoConsulta MontaConsultaContas(const FiltrosConsulta& filtros)
{
    // The order of the conditions is not the order of the fields on the window.
    MontagemConsulta montagem;
    montagem.Prefixo(QStringLiteral("P.BALCO"), QStringLiteral("CONTA"), filtros.conta);
    montagem.Periodo(filtros.periodo);
    montagem.Subfuncoes(filtros.subfuncoes);
    montagem.Prefixo(QStringLiteral("E.CATEC"), QStringLiteral("CATEC"), filtros.catec);
    montagem.Prefixo(QStringLiteral("P.FONGRUPO"), QStringLiteral("FONGRUPO"), filtros.fonGrupo);
    montagem.Funcao(filtros.funcao);
    montagem.Prefixo(QStringLiteral("P.VINGRUPO"), QStringLiteral("VINGRUPO"), filtros.vinGrupo);
    montagem.Prefixo(QStringLiteral("P.VINCODIGO"), QStringLiteral("VINCODIGO"), filtros.vinCodigo);
    return montagem.Comando();
}

QString TextoMoeda(const Decimal& valor)
{
    const QLocale local;
    const bool negativo = valor.unscaled < 0;
    const quint64 absoluto = negativo ? 0 - static_cast<quint64>(valor.unscaled)
                                      : static_cast<quint64>(valor.unscaled);
    quint64 divisor = 1;
    for (int i = 0; i < valor.scale; ++i)
        divisor *= 10;
    QString numero = local.toString(absoluto / divisor);
    if (valor.scale > 0)
        numero += local.decimalPoint() +
                  QStringLiteral("%1").arg(absoluto % divisor, valor.scale, 10, QLatin1Char('0'));
    // The locale places the symbol and the sign around a one; the exact digits replace it.
    QString moeda = local.toCurrencyString(qlonglong(negativo ? -1 : 1));
    return moeda.replace(QLatin1Char('1'), numero);
}

// ---- TDataSourceConsulta

const std::vector<TDataSourceConsulta::Coluna>& TDataSourceConsulta::Colunas()
{
    static const std::vector<Coluna> colunas{
        {QStringLiteral("BALCO"), FieldType::String, 18, 63},
        {QStringLiteral("DATAE"), FieldType::TimeStamp, 0, 68},
        {QStringLiteral("FUNCAO"), FieldType::String, 21, 48},
        {QStringLiteral("SUBFUNCAO"), FieldType::String, 21, 68},
        {QStringLiteral("FONGRUPO"), FieldType::String, 3, 0},
        {QStringLiteral("VINGRUPO"), FieldType::String, 3, 59},
        {QStringLiteral("VINCODIGO"), FieldType::String, 3, 0},
        {QStringLiteral("CATEC"), FieldType::String, 12, 72},
        {QStringLiteral("NOME"), FieldType::String, 60, 208},
        {QStringLiteral("EMPENHADO"), FieldType::Decimal, 2, 79},
    };
    return colunas;
}

void TDataSourceConsulta::Le(TClientDataSet& dados)
{
    beginResetModel();
    linhas_.clear();
    linhaAtual_ = -1;
    if (dados.Active()) {
        linhas_.reserve(static_cast<std::size_t>(dados.RecordCount()));
        for (dados.First(); !dados.Eof(); dados.Next()) {
            std::vector<Value> linha;
            linha.reserve(Colunas().size());
            for (const Coluna& coluna : Colunas())
                linha.push_back(dados.FieldByName(coluna.campo).AsValue());
            linhas_.push_back(std::move(linha));
        }
        dados.First();
    }
    endResetModel();
}

void TDataSourceConsulta::DefineLinhaAtual(int linha)
{
    const int anterior = linhaAtual_;
    linhaAtual_ = linha;
    if (anterior >= 0 && anterior < rowCount())
        emit headerDataChanged(Qt::Vertical, anterior, anterior);
    if (linha >= 0 && linha < rowCount())
        emit headerDataChanged(Qt::Vertical, linha, linha);
}

int TDataSourceConsulta::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TDataSourceConsulta::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(Colunas().size());
}

QVariant TDataSourceConsulta::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return {};
    const FieldType tipo = Colunas()[static_cast<std::size_t>(indice.column())].tipo;
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue((tipo == FieldType::Decimal ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    // The name column may be narrower than its text: the tooltip shows it whole.
    const bool dicaNome = papel == Qt::ToolTipRole && indice.column() == kColunaNome;
    if (papel != Qt::DisplayRole && !dicaNome)
        return {};
    const Value& valor = linhas_[static_cast<std::size_t>(indice.row())]
                                [static_cast<std::size_t>(indice.column())];
    if (valor.IsNull())
        return QString();
    switch (tipo) {
    case FieldType::TimeStamp: return DataHoraUsuario(valor.AsDateTime());
    case FieldType::Decimal: return TextoMoeda(std::get<Decimal>(valor.storage()));
    default: return valor.AsString();
    }
}

QVariant TDataSourceConsulta::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole)
        return {};
    if (orientacao == Qt::Horizontal)
        return Colunas()[static_cast<std::size_t>(secao)].campo;
    return secao == linhaAtual_ ? QStringLiteral("▸") : QString();
}

// ---- TFrmConsultaContas

TFrmConsultaContas::TFrmConsultaContas(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmConsultaContas"));
    setWindowTitle(QStringLiteral("Consulta Contas do Plano de Contas"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    setFont(fonte);

    sqlConsulta.SetSQLConnection(&dm->Conexao);
    dspConsulta.SetDataSet(&sqlConsulta);
    cdsConsulta.SetProvider(&dspConsulta);

    CriaFiltros();
    CriaGrade();
    resize(LarguraAbertura(), kAlturaForm);

    auto* Panel2 = new QWidget(this);
    Panel2->setFixedHeight(28);
    DBText1 = new QLabel(Panel2);
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont fonteTotal(QStringLiteral("Tahoma"));
    fonteTotal.setPixelSize(13);
    fonteTotal.setBold(true);
    DBText1->setFont(fonteTotal);
    QPalette paleta = DBText1->palette();
    paleta.setColor(QPalette::WindowText, QColor(0, 0, 128));
    DBText1->setPalette(paleta);
    auto* faixaTotal = new QHBoxLayout(Panel2);
    faixaTotal->setContentsMargins(4, 0, 4, 0);
    faixaTotal->addStretch();
    faixaTotal->addWidget(DBText1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral(" Registros Encontrados"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel2);
    layout->addWidget(StatusBar1);

    QWidget* ordem[] = {edConta, edCatec, qzDtINI, QzDtFIM, edFuncao, edSub1, edSub2,
                        edFon, edVinGrupo, edVinGodigo, BitBtn1, DBGrid1};
    for (std::size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    connect(BitBtn1, &QPushButton::clicked, this, Protegido([this] { BitBtn1Click(); }));
}

TFrmConsultaContas::~TFrmConsultaContas()
{
    if (FrmConsultaContas == this)
        FrmConsultaContas = nullptr;
}

void TFrmConsultaContas::CriaFiltros()
{
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Panel1->setFixedHeight(61);
    auto* grade = new QGridLayout(Panel1);
    grade->setContentsMargins(6, 3, 6, 3);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(1);

    const QColor azul(0, 0, 255);
    auto rotulo = [&](const QString& texto, QWidget* campo, bool deFaixa) {
        auto* label = new QLabel(texto, Panel1);
        label->setBuddy(campo);
        if (deFaixa) {
            QPalette paleta = label->palette();
            paleta.setColor(QPalette::WindowText, azul);
            label->setPalette(paleta);
        }
        return label;
    };
    auto texto = [&](int largura) {
        auto* campo = new QLineEdit(Panel1);
        campo->setFixedWidth(largura);
        // As long as a pattern may be (the typed text and its "%").
        campo->setMaxLength(kTamanhoPadrao - 1);
        camposFiltro_.push_back(campo);
        return campo;
    };
    auto data = [&] {
        auto* campo = new TEditDataNula(Panel1);
        campo->setFixedWidth(97);
        campo->Edit()->setPlaceholderText(QStringLiteral("00/00/0000"));
        camposFiltro_.push_back(campo->Edit());
        return campo;
    };

    edConta = texto(81);
    edCatec = texto(90);
    qzDtINI = data();
    QzDtFIM = data();
    edFuncao = texto(44);
    edSub1 = texto(35);
    edSub2 = texto(35);
    edFon = texto(35);
    edVinGrupo = texto(44);
    edVinGodigo = texto(49);

    BitBtn1 = new QPushButton(IconePesquisa(), QStringLiteral("Pesquisa"), Panel1);
    BitBtn1->setFixedWidth(89);
    BitBtn1->setCursor(Qt::PointingHandCursor);
    // Enter in the fields must never start the search.
    BitBtn1->setAutoDefault(false);
    BitBtn1->setDefault(false);

    // Each field under its label; the second field of a range after a blue "até".
    struct Lugar {
        QWidget* campo;
        const char* legenda;
        bool segundoDaFaixa;
        bool deFaixa;
    };
    const Lugar lugares[] = {
        {edConta, "Conta (Balco)", false, false},   {edCatec, "Categoria (Catec)", false, false},
        {qzDtINI, "Data", false, true},             {QzDtFIM, "até", true, true},
        {edFuncao, "Função", false, false},         {edSub1, "SubFunção", false, true},
        {edSub2, "até", true, true},                {edFon, "FonGrupo", false, false},
        {edVinGrupo, "VinGrupo", false, false},     {edVinGodigo, "VinGódigo", false, false},
    };
    int coluna = 0;
    for (const Lugar& lugar : lugares) {
        QLabel* label = rotulo(QString::fromUtf8(lugar.legenda), lugar.campo, lugar.deFaixa);
        if (lugar.segundoDaFaixa) {
            grade->addWidget(label, 1, coluna++, Qt::AlignCenter);
        } else {
            grade->addWidget(label, 0, coluna, Qt::AlignLeft | Qt::AlignBottom);
        }
        grade->addWidget(lugar.campo, 1, coluna++);
    }
    grade->addWidget(BitBtn1, 0, coluna, 2, 1, Qt::AlignVCenter);
    grade->setColumnStretch(coluna + 1, 1);

    for (QWidget* campo : camposFiltro_)
        campo->installEventFilter(this);
}

void TFrmConsultaContas::CriaGrade()
{
    dsConsulta = new TDataSourceConsulta(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(dsConsulta);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    titulos->setHighlightSections(false);
    titulos->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titulos->setStyleSheet(QStringLiteral("QHeaderView::section:hover { background: rgb(255, 239, 187); }"));
    AjustaLarguras();
    DBGrid1->viewport()->installEventFilter(this);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, dsConsulta,
            [this](const QModelIndex& atual) { dsConsulta->DefineLinhaAtual(atual.row()); });
}

bool TFrmConsultaContas::eventFilter(QObject* objeto, QEvent* evento)
{
    // The grid's room changed (the window's size, a scroll bar shown or hidden).
    if (evento->type() == QEvent::Resize && DBGrid1 && objeto == DBGrid1->viewport())
        EncaixaColunas();
    if (evento->type() == QEvent::KeyPress) {
        const auto* pressionada = static_cast<QKeyEvent*>(evento);
        const int tecla = pressionada->key();
        // The key that drops a date field's calendar down is the field's, not a move to the next.
        const bool campoData = objeto == qzDtINI->Edit() || objeto == QzDtFIM->Edit();
        if (campoData && TEditDataNula::AbreCalendarioCom(*pressionada))
            return false;
        edContaKeyDown(tecla);
        // Enter is dropped: it never reaches the field (no beep, no default button).
        return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    }
    // Only a move to another control of this window is an exit, not a switch of windows.
    if (objeto == edSub1 && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            edSub1Exit();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmConsultaContas::edContaKeyDown(int tecla)
{
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down)
        focusNextPrevChild(true);
    else if (tecla == Qt::Key_Up)
        focusNextPrevChild(false);
}

void TFrmConsultaContas::edSub1Exit()
{
    if (edSub2->text().isEmpty())
        edSub2->setText(edSub1->text());
}

void TFrmConsultaContas::RecusaCampo(QLineEdit* campo, const QString& mensagem)
{
    MostraMensagem(mensagem, QCoreApplication::applicationName(), IconeMensagem::Aviso);
    campo->setFocus();
    campo->selectAll();
}

std::optional<int> TFrmConsultaContas::LeInteiro(QLineEdit* campo, const QString& nome)
{
    bool ok = false;
    const int valor = campo->text().trimmed().toInt(&ok);
    if (ok)
        return valor;
    RecusaCampo(campo, "O campo " + nome + " deve ser um número inteiro: \"" + campo->text() + "\".");
    return std::nullopt;
}

bool TFrmConsultaContas::TextosRepresentaveis()
{
    const std::pair<QLineEdit*, const char*> campos[] = {
        {edConta, "Conta (Balco)"}, {edCatec, "Categoria (Catec)"}, {edFon, "FonGrupo"},
        {edVinGrupo, "VinGrupo"},   {edVinGodigo, "VinGódigo"}};
    for (const auto& [campo, nome] : campos) {
        const QString caractere = PrimeiroForaWin1252(campo->text());
        if (caractere.isEmpty())
            continue;
        RecusaCampo(campo, "O campo " + QString::fromUtf8(nome) + " contém o caractere \"" + caractere +
                               "\", que a base de dados não aceita.");
        return false;
    }
    return true;
}

std::optional<FiltrosConsulta> TFrmConsultaContas::LeFiltros()
{
    if (!TextosRepresentaveis())
        return std::nullopt;
    if (RecusaTextoInvalido(*qzDtINI, QStringLiteral("Data inicial")) ||
        RecusaTextoInvalido(*QzDtFIM, QStringLiteral("Data final")))
        return std::nullopt;
    FiltrosConsulta filtros;
    filtros.conta = edConta->text();
    filtros.catec = edCatec->text();
    filtros.fonGrupo = edFon->text();
    filtros.vinGrupo = edVinGrupo->text();
    filtros.vinCodigo = edVinGodigo->text();
    if (!qzDtINI->Vazia() && !QzDtFIM->Vazia())
        filtros.periodo = std::make_pair(qzDtINI->Data(), QzDtFIM->Data());
    if (!edFuncao->text().isEmpty()) {
        filtros.funcao = LeInteiro(edFuncao, QStringLiteral("Função"));
        if (!filtros.funcao)
            return std::nullopt;
    }
    if (!edSub1->text().isEmpty() && !edSub2->text().isEmpty()) {
        const std::optional<int> inicio = LeInteiro(edSub1, QStringLiteral("SubFunção"));
        if (!inicio)
            return std::nullopt;
        const std::optional<int> fim = LeInteiro(edSub2, QStringLiteral("SubFunção"));
        if (!fim)
            return std::nullopt;
        filtros.subfuncoes = std::make_pair(*inicio, *fim);
    }
    return filtros;
}

void TFrmConsultaContas::BitBtn1Click()
{
    // A number that is no number is never sent: the user is told before anything runs.
    const std::optional<FiltrosConsulta> filtros = LeFiltros();
    if (!filtros)
        return;
    const ComandoConsulta comando = MontaConsultaContas(*filtros);
    Pesquisa(comando);
}

void TFrmConsultaContas::Pesquisa(const ComandoConsulta& comando)
{
    cdsConsulta.Close();
    MostraResultado();
    // The values go to the SQL dataset's parameters; the provider keeps them when the client
    // hands it the same text.
    sqlConsulta.SetCommandText(comando.texto);
    for (const auto& [nome, valor] : comando.parametros)
        sqlConsulta.ParamByName(nome).SetValue(valor);
    cdsConsulta.SetCommandText(comando.texto);
    bool concluida = false;
    {
        // A failure closes the wait window on its way to the default error display. The grid
        // shows its own copy of the rows, so the dataset is the work's alone while it runs.
        AguardeVistaAberta aguarde;
        concluida = aguarde.Executa([this] { cdsConsulta.Open(); });
    }
    if (!concluida) {
        cdsConsulta.Close();
        MostraMensagem(QStringLiteral("A consulta foi cancelada."), QCoreApplication::applicationName(),
                       IconeMensagem::Informacao);
        return;
    }
    try {
        ConfereCampos(cdsConsulta.FieldDefs());
    } catch (...) {
        cdsConsulta.Close();
        throw;
    }
    MostraResultado();
    StatusBar1->showMessage("  " + QString::number(cdsConsulta.RecordCount()) +
                            "  Registros Encontrados...");
    DBGrid1->setFocus();
}

int TFrmConsultaContas::LarguraColuna(int coluna, const QStringList& textos) const
{
    // The text's margins inside its cell, as the style draws them, and the grid line; one pixel
    // more for a text whose width is not a whole number of pixels.
    const int margem = DBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGrid1) + 1;
    const int folga = 2 * margem + 2;
    const QFontMetrics medidas(DBGrid1->font());
    int largura = std::max(TDataSourceConsulta::Colunas()[static_cast<std::size_t>(coluna)].largura,
                           DBGrid1->horizontalHeader()->sectionSizeHint(coluna));
    for (const QString& texto : textos)
        largura = std::max(largura, medidas.horizontalAdvance(texto) + folga);
    return largura;
}

void TFrmConsultaContas::AjustaLarguras()
{
    const auto& colunas = TDataSourceConsulta::Colunas();
    // A whole year's result holds thousands of rows, and measuring a text is slow: each form of
    // text is measured once. Where the font draws every digit as wide (tabular figures, as
    // nearly every interface font does), texts that differ only in their digits are one form.
    const QFontMetricsF medidasExatas(DBGrid1->font());
    const qreal larguraZero = medidasExatas.horizontalAdvance(u'0');
    bool digitosIguais = true;
    for (char16_t d = u'1'; d <= u'9'; ++d)
        digitosIguais = digitosIguais && medidasExatas.horizontalAdvance(QChar(d)) == larguraZero;
    larguras_.assign(colunas.size(), 0);
    for (int c = 0; c < static_cast<int>(colunas.size()); ++c) {
        QSet<QString> formas;
        for (int linha = 0; linha < dsConsulta->rowCount(); ++linha) {
            QString forma = dsConsulta->index(linha, c).data().toString();
            if (digitosIguais)
                std::replace_if(forma.begin(), forma.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; },
                                QChar(u'0'));
            formas.insert(std::move(forma));
        }
        larguras_[static_cast<std::size_t>(c)] = LarguraColuna(c, QStringList(formas.begin(), formas.end()));
    }
    EncaixaColunas();
}

void TFrmConsultaContas::EncaixaColunas()
{
    if (larguras_.empty())
        return;
    int total = 0;
    for (const int largura : larguras_)
        total += largura;
    const int minimoNome = TDataSourceConsulta::Colunas()[static_cast<std::size_t>(kColunaNome)].largura;
    const int excesso = std::max(0, total - DBGrid1->viewport()->width());
    for (int c = 0; c < static_cast<int>(larguras_.size()); ++c) {
        const int largura = larguras_[static_cast<std::size_t>(c)];
        DBGrid1->setColumnWidth(c, c == kColunaNome ? std::max(minimoNome, largura - excesso) : largura);
    }
}

int TFrmConsultaContas::LarguraAbertura() const
{
    // The longest text of each field: a code field full of digits, the widest date and time,
    // the widest committed amount (NUMERIC(14,2)); the name column counts at its width of the
    // form, since it yields room.
    const auto& colunas = TDataSourceConsulta::Colunas();
    int grade = 0;
    for (int c = 0; c < static_cast<int>(colunas.size()); ++c) {
        const TDataSourceConsulta::Coluna& coluna = colunas[static_cast<std::size_t>(c)];
        QString maisLongo;
        if (coluna.tipo == FieldType::TimeStamp)
            maisLongo = DataHoraUsuario(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
        else if (coluna.tipo == FieldType::Decimal)
            maisLongo = TextoMoeda(Decimal{-99999999999999, coluna.tamanho});
        else if (c != kColunaNome)
            maisLongo = QString(coluna.tamanho, u'0');   // codes: digits and their separators
        grade += LarguraColuna(c, QStringList{maisLongo});
    }
    // The row indicator, the grid's frame and a vertical scroll bar; the window's own border,
    // drawn by the window manager, on either side.
    constexpr int kBordaJanela = 8;
    const int extras = DBGrid1->verticalHeader()->width() + 2 * DBGrid1->frameWidth() +
                       DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1);
    const QScreen* tela = screen();
    const int disponivel = tela ? tela->availableGeometry().width() - 2 * kBordaJanela : grade + extras;
    return std::max(kLarguraForm, std::min(grade + extras, disponivel));
}

void TFrmConsultaContas::MostraResultado()
{
    dsConsulta->Le(cdsConsulta);
    AjustaLarguras();
    // The aggregate TOTAL: empty when the dataset is closed or has no row.
    const Value total = cdsConsulta.Active() ? cdsConsulta.Sum(QStringLiteral("EMPENHADO")) : Value();
    DBText1->setText(total.IsNull() ? QString() : TextoMoeda(std::get<Decimal>(total.storage())));
}
