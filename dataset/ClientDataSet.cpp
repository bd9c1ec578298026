/*
 * Implements an in-memory table with a cursor. All state lives in Impl behind `d`, and TField is a
 * small handle (the dataset plus a field index) whose reads and writes go through Impl::Le and
 * Impl::Escreve. Rows come either from AddFieldDef and CreateDataSet, or from a load: Open fetches
 * through a DataProvider, LoadRows takes the data directly, and both go through Carrega. Editing
 * is Append or Edit, then field writes into a buffer, then Post, and any navigation posts pending
 * changes first. SetIndexFieldNames sets the order, SetFilter and SetFiltered decide which rows
 * are visible, and Locate searches hash indexes built per field list.
 */
#include "dataset/ClientDataSet.h"

#include "dataset/DecimalExato.h"
#include "dataset/FiltroDataSet.h"
#include "dataset/IndiceLocate.h"
#include "dataset/ValorCampo.h"
#include "platform/Erro.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// A stored row with one value per field, in definition order. `viva` false marks a deleted slot,
// which is kept so that the ids of later rows do not change.
struct Linha {
    std::vector<Value> valores;
    bool viva = true;
};

// Splits a ";"-separated list and drops blanks and surrounding spaces, so " Ano ; ;Mes" gives
// ["Ano", "Mes"].
QStringList NomesSeparados(const QString& nomes)
{
    QStringList lista;
    for (const QString& nome : nomes.split(u';'))
        if (!nome.trimmed().isEmpty())
            lista << nome.trimmed();
    return lista;
}

// The key for case-insensitive name lookups is the trimmed, upper-cased name, so " ano" and "ANO"
// match. porNome, FieldExists, AddFieldDef's duplicate check and NomeiaRepetidos all use it.
QString ChaveNome(const QString& nome)
{
    return nome.trimmed().toUpper();
}

}  // namespace

// Rows live in insertion order and are never moved: a row's id is its position in `linhas`,
// and a deleted row stays as a dead slot until the table is emptied. What the user sees, the
// live rows that pass the filter in index order, is `vista`, rebuilt lazily on the first
// navigation after a change that can alter it; edits that change neither the order key nor
// the filter's verdict, and appends that land at the end of the order, keep it valid. Locate
// never needs the view: it goes through hash indexes kept current at every Post, so the merge
// pattern "Locate; Edit/Post or Append/Post" repeated N times costs O(N) and rebuilds nothing.
struct TClientDataSet::Impl {
    // The order of the definitions is the position of each value in every row and in `buffer`.
    std::vector<FieldDef> defs;
    QHash<QString, int> porNome;   // upper-case name -> field index
    // Set by CreateDataSet or a load. While it is set, AddFieldDef refuses new fields; while it is
    // clear, FieldCount reports 0.
    bool criada = false;
    bool ativa = false;
    State estado = State::Inactive;

    std::vector<Linha> linhas;
    // The number of live rows. It differs from linhas.size(), which also counts dead slots, and
    // RecordCount returns it directly when no filter is on.
    int vivas = 0;

    std::vector<Value> buffer;   // the row being appended or edited
    int editada = -1;            // id of the row in Edit state

    int corrente = -1;           // id of the current row, -1 when there is none
    bool bof = true;
    bool eof = true;

    QString nomesIndice;
    std::optional<std::vector<int>> camposIndice;   // resolved lazily

    QString textoFiltro;
    bool filtrado = false;
    std::optional<std::unique_ptr<FiltroDataSet>> filtro;   // compiled lazily

    // Ids of the visible rows, in index order; it is meaningful only while `vistaValida` is set.
    std::vector<int> vista;
    bool vistaValida = false;
    int posicao = 0;             // of the current row in `vista`, or where it would stand
    bool posicaoValida = false;
    bool posicaoExata = false;   // the current row is at `posicao`

    // One hash index per list of field positions that Locate has used. Each is built on the first
    // Locate with that list, kept current by Post and Delete, and dropped when the fields are
    // redefined.
    std::map<std::vector<int>, IndiceLocate> indices;
    // The generators locate on one list of names per result row: resolve it once.
    std::optional<QString> nomesUltimoLocate;
    std::vector<int> camposUltimoLocate;

    DataProvider* provider = nullptr;
    QString commandText;

    // ---- fields ----

    int IndiceCampo(const QString& nome) const
    {
        // Code names fields as they were defined; a plain scan of the few names finds them
        // faster than hashing, once per field access of every row.
        for (std::size_t i = 0; i < defs.size(); ++i)
            if (defs[i].name == nome)
                return static_cast<int>(i);
        // When the exact-spelling scan misses, the trimmed, case-insensitive lookup runs, so " ano
        // " finds "Ano". An unknown name throws.
        const auto encontrado = porNome.constFind(ChaveNome(nome));
        if (encontrado == porNome.constEnd())
            throw ErroDataSet(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome.trimmed()));
        return *encontrado;
    }

    // Keeps the order of the text, and a repeated name gives a repeated position.
    std::vector<int> IndicesCampos(const QString& nomes) const
    {
        std::vector<int> campos;
        for (const QString& nome : NomesSeparados(nomes))
            campos.push_back(IndiceCampo(nome));
        return campos;
    }

    void DefineCampos(std::vector<FieldDef> novos)
    {
        defs = std::move(novos);
        porNome.clear();
        for (std::size_t i = 0; i < defs.size(); ++i)
            porNome.insert(ChaveNome(defs[i].name), static_cast<int>(i));
        // Every cache built on the old field positions is dropped here. The rows themselves are
        // untouched, so each caller empties or replaces them.
        camposIndice.reset();
        filtro.reset();
        indices.clear();
        nomesUltimoLocate.reset();
        InvalidaVista();
    }

    void ExigeAtiva() const
    {
        if (!ativa)
            throw ErroDataSet(QStringLiteral("Operação não permitida: o conjunto de dados está fechado."));
    }

    void ExigeFechadaParaDefinir() const
    {
        if (criada)
            throw ErroDataSet(QStringLiteral(
                "Não é possível mudar os campos de uma tabela já criada; limpe as definições antes."));
    }

    // While inserting or editing, reads see the buffer, so a field written before Post reads back
    // at once. Null means there is no current row, which Le turns into a null Value.
    const std::vector<Value>* ValoresCorrentes() const
    {
        if (estado == State::Insert || estado == State::Edit)
            return &buffer;
        if (corrente >= 0)
            return &linhas[static_cast<std::size_t>(corrente)].valores;
        return nullptr;
    }

    // A TField keeps its index after the fields are redefined, so each access checks the index
    // against the current definitions.
    void ExigeCampo(int campo) const
    {
        if (campo < 0 || campo >= static_cast<int>(defs.size()))
            throw ErroDataSet(QStringLiteral("O campo de índice %1 não existe mais nesta tabela.").arg(campo));
    }

    Value Le(int campo) const
    {
        ExigeAtiva();
        ExigeCampo(campo);
        const std::vector<Value>* valores = ValoresCorrentes();
        return valores ? (*valores)[static_cast<std::size_t>(campo)] : Value();
    }

    void Escreve(int campo, const Value& valor)
    {
        ExigeAtiva();
        if (estado != State::Insert && estado != State::Edit)
            throw ErroDataSet(QStringLiteral("O conjunto de dados não está em modo de inclusão ou edição."));
        ExigeCampo(campo);
        // The value is converted by ParaCampo to the field's definition before it is stored, so
        // the buffer holds only field-typed values.
        buffer[static_cast<std::size_t>(campo)] = ParaCampo(valor, defs[static_cast<std::size_t>(campo)]);
    }

    // ---- order and filter ----

    const std::vector<int>& CamposIndice()
    {
        // Resolved on first use, so an unknown index name can throw here, during navigation.
        if (!camposIndice)
            camposIndice = IndicesCampos(nomesIndice);
        return *camposIndice;
    }

    // Null when every row passes.
    const FiltroDataSet* FiltroAtivo()
    {
        if (!filtrado)
            return nullptr;
        if (!filtro)
            filtro = std::make_unique<FiltroDataSet>(textoFiltro, defs);
        return filtro->get();
    }

    bool Passa(const FiltroDataSet* f, int id) const
    {
        return !f || f->Aceita(linhas[static_cast<std::size_t>(id)].valores);
    }

    // Index order, rows equal in the keys by insertion.
    bool Antes(int a, int b)
    {
        const auto& va = linhas[static_cast<std::size_t>(a)].valores;
        const auto& vb = linhas[static_cast<std::size_t>(b)].valores;
        for (int campo : CamposIndice()) {
            const int c = Compara(va[static_cast<std::size_t>(campo)], vb[static_cast<std::size_t>(campo)]);
            if (c != 0)
                return c < 0;
        }
        return a < b;
    }

    void InvalidaVista()
    {
        vistaValida = false;
        posicaoValida = false;
    }

    // A rebuild scans the slots in id order, keeping live rows that pass the filter, and sorts
    // only when there are index fields; without them, id order already is insertion order. The
    // position must be found again afterwards.
    void GaranteVista()
    {
        if (vistaValida)
            return;
        const FiltroDataSet* f = FiltroAtivo();
        const std::vector<int>& ordem = CamposIndice();
        vista.clear();
        vista.reserve(static_cast<std::size_t>(vivas));
        for (int id = 0; id < static_cast<int>(linhas.size()); ++id)
            if (linhas[static_cast<std::size_t>(id)].viva && Passa(f, id))
                vista.push_back(id);
        if (!ordem.empty())
            std::sort(vista.begin(), vista.end(), [this](int a, int b) { return Antes(a, b); });
        vistaValida = true;
        posicaoValida = false;
    }

    // Finds the current row by binary search with Antes, which compares any two ids, so this works
    // even for a row missing from the view. For a view [2, 9] and a filtered-out current row 5
    // whose key lies between them, posicao is 1 and is not exact.
    void GarantePosicao()
    {
        GaranteVista();
        if (posicaoValida)
            return;
        if (corrente < 0) {
            posicao = 0;
            posicaoExata = false;
        } else {
            // A current row that left the view (filtered out) stands before its successor.
            const auto onde = std::lower_bound(vista.begin(), vista.end(), corrente,
                                               [this](int a, int b) { return Antes(a, b); });
            posicao = static_cast<int>(onde - vista.begin());
            posicaoExata = onde != vista.end() && *onde == corrente;
        }
        posicaoValida = true;
    }

    // Does no bounds check; callers pass an index inside `vista`.
    void VaiPara(int novaPosicao)
    {
        posicao = novaPosicao;
        corrente = vista[static_cast<std::size_t>(novaPosicao)];
        posicaoExata = true;
        posicaoValida = true;
    }

    // On an empty view there is no current row, and bof and eof are both true.
    void Primeiro()
    {
        GaranteVista();
        bof = true;
        eof = vista.empty();
        if (vista.empty()) {
            corrente = -1;
            posicao = 0;
            posicaoExata = false;
            posicaoValida = true;
        } else {
            VaiPara(0);
        }
    }

    // ---- editing ----

    // Pending changes are posted before the cursor moves, as the dataset's users expect.
    void GaranteNavegacao()
    {
        if (estado == State::Insert || estado == State::Edit)
            Posta();
    }

    void IncluiNosIndices(int id)
    {
        const auto& valores = linhas[static_cast<std::size_t>(id)].valores;
        for (auto& [campos, indice] : indices)
            indice.Inclui(id, valores);
    }

    void RemoveDosIndices(int id)
    {
        const auto& valores = linhas[static_cast<std::size_t>(id)].valores;
        for (auto& [campos, indice] : indices)
            indice.Remove(id, valores);
    }

    // Runs before anything changes, so on a missing required value the state stays Insert or Edit
    // and the caller can fill the field or Cancel.
    void ConfereObrigatorios() const
    {
        for (std::size_t i = 0; i < defs.size(); ++i)
            if (defs[i].required && buffer[i].IsNull())
                throw ErroDataSet(QStringLiteral("O campo \"%1\" precisa de um valor.").arg(defs[i].name));
    }

    void Posta()
    {
        ExigeAtiva();
        if (estado != State::Insert && estado != State::Edit)
            throw ErroDataSet(QStringLiteral("O conjunto de dados não está em modo de inclusão ou edição."));
        ConfereObrigatorios();
        if (estado == State::Insert)
            PostaInclusao();
        else
            PostaEdicao();
        estado = State::Browse;
        bof = false;
        eof = false;
    }

    // The new row takes the next id. With a valid view, a row the filter rejects leaves the view
    // as it is. A row that sorts after the last visible one is appended and becomes current; with
    // no index fields this always holds, because ids grow. Anything else forces a rebuild: if the
    // last visible row has Ano 2021, appending Ano 2022 extends the view but Ano 2020 invalidates
    // it.
    void PostaInclusao()
    {
        const int id = static_cast<int>(linhas.size());
        linhas.push_back({std::move(buffer), true});
        buffer.clear();
        ++vivas;
        IncluiNosIndices(id);
        corrente = id;
        if (!vistaValida)
            return;
        if (!Passa(FiltroAtivo(), id)) {
            posicaoValida = false;   // the view holds, without the new row
        } else if (vista.empty() || Antes(vista.back(), id)) {
            vista.push_back(id);
            VaiPara(static_cast<int>(vista.size()) - 1);
        } else {
            InvalidaVista();
        }
    }

    void PostaEdicao()
    {
        const int id = editada;
        Linha& linha = linhas[static_cast<std::size_t>(id)];
        // Only the indexes whose key fields changed are updated, moving the row from its old key
        // to the new one.
        for (auto& [campos, indice] : indices)
            if (!indice.MesmaChave(linha.valores, buffer)) {
                indice.Remove(id, linha.valores);
                indice.Inclui(id, buffer);
            }
        if (vistaValida) {
            bool chaveMudou = false;
            for (int campo : CamposIndice())
                chaveMudou = chaveMudou
                    || linha.valores[static_cast<std::size_t>(campo)] != buffer[static_cast<std::size_t>(campo)];
            const FiltroDataSet* f = FiltroAtivo();
            const bool visivelMudou = f && f->Aceita(linha.valores) != f->Aceita(buffer);
            // The view survives unless an index field changed or the filter's verdict on the row
            // flipped, since only those two things can alter order or membership.
            if (chaveMudou || visivelMudou)
                InvalidaVista();
        }
        // The old values are still needed above, for index removal and the comparisons, so the
        // buffer replaces them only at the end.
        linha.valores = std::move(buffer);
        buffer.clear();
        editada = -1;
        corrente = id;
    }

    void Cancela()
    {
        buffer.clear();
        editada = -1;
        // On a closed dataset the state stays Inactive.
        if (ativa)
            estado = State::Browse;
    }

    // ---- loading ----

    void Esvazia()
    {
        linhas.clear();
        vivas = 0;
        // The indexes are emptied but kept, since the field lists they are keyed by remain valid.
        for (auto& [campos, indice] : indices)
            indice.Limpa();
        corrente = -1;
        bof = eof = true;
        vista.clear();
        InvalidaVista();
    }

    // Replaces definitions and rows at once: on any fault the dataset is left as it was.
    void Carrega(std::vector<FieldDef> novosCampos, std::vector<std::vector<Value>> novasLinhas)
    {
        NomeiaRepetidos(novosCampos);
        // Every row is checked and converted into local vectors before any member is touched. A
        // row 3 holding 4 values for 5 fields throws "A linha 3 tem 4 valores, mas a tabela tem 5
        // campos.".
        std::vector<Linha> carregadas;
        carregadas.reserve(novasLinhas.size());
        for (std::size_t n = 0; n < novasLinhas.size(); ++n) {
            std::vector<Value>& valores = novasLinhas[n];
            if (valores.size() != novosCampos.size())
                throw ErroDataSet(QStringLiteral("A linha %1 tem %2 valores, mas a tabela tem %3 campos.")
                                      .arg(n + 1)
                                      .arg(valores.size())
                                      .arg(novosCampos.size()));
            for (std::size_t i = 0; i < valores.size(); ++i)
                valores[i] = ParaCampo(valores[i], novosCampos[i]);
            carregadas.push_back({std::move(valores), true});
        }
        Cancela();
        DefineCampos(std::move(novosCampos));
        criada = true;
        Esvazia();
        linhas = std::move(carregadas);
        vivas = static_cast<int>(linhas.size());
        InvalidaVista();
    }

    // Two result columns of one name get "_1", "_2"... on the later ones.
    static void NomeiaRepetidos(std::vector<FieldDef>& campos)
    {
        QHash<QString, int> vistos;
        for (FieldDef& campo : campos) {
            QString nome = campo.name;
            // The suffix is built from the original name until the key is free. Valor, VALOR and
            // Valor_1 become Valor, VALOR_1 and Valor_1_1, and a third Valor after Valor and
            // Valor_1 becomes Valor_2.
            for (int n = 1; vistos.contains(ChaveNome(nome)); ++n)
                nome = QStringLiteral("%1_%2").arg(campo.name).arg(n);
            campo.name = nome;
            vistos.insert(ChaveNome(nome), 1);
        }
    }

    // Opening always lands in Browse at the first visible row.
    void Abre()
    {
        ativa = true;
        estado = State::Browse;
        Primeiro();
    }
};

// ---------------------------------------------------------------------------------------------
// TField

const QString& TField::FieldName() const
{
    // These metadata getters index `defs` directly; only the value accessors below go through Le,
    // which checks that the dataset is open and that the index still exists.
    return ds_->d->defs[static_cast<std::size_t>(index_)].name;
}

FieldType TField::DataType() const
{
    return ds_->d->defs[static_cast<std::size_t>(index_)].type;
}

int TField::Size() const
{
    return ds_->d->defs[static_cast<std::size_t>(index_)].size;
}

// Every read goes through Le: it throws when the dataset is closed, and gives a null Value when
// there is no current row.
bool TField::IsNull() const { return ds_->d->Le(index_).IsNull(); }
Value TField::AsValue() const { return ds_->d->Le(index_); }
QString TField::AsString() const { return ds_->d->Le(index_).AsString(); }
double TField::AsFloat() const { return ds_->d->Le(index_).AsFloat(); }
std::int32_t TField::AsInteger() const { return ds_->d->Le(index_).AsInteger(); }
std::int64_t TField::AsLargeInt() const { return ds_->d->Le(index_).AsLargeInt(); }
QDate TField::AsDate() const { return ds_->d->Le(index_).AsDate(); }
QDateTime TField::AsDateTime() const { return ds_->d->Le(index_).AsDateTime(); }
QByteArray TField::AsBytes() const { return ds_->d->Le(index_).AsBytes(); }

// Writes need the Insert or Edit state; Clear stores a null Value.
void TField::SetValue(const Value& v) { ds_->d->Escreve(index_, v); }
void TField::SetAsString(const QString& v) { ds_->d->Escreve(index_, Value(v)); }
void TField::SetAsFloat(double v) { ds_->d->Escreve(index_, Value(v)); }
void TField::SetAsInteger(std::int32_t v) { ds_->d->Escreve(index_, Value(v)); }
void TField::Clear() { ds_->d->Escreve(index_, Value()); }

// ---------------------------------------------------------------------------------------------
// TClientDataSet

TClientDataSet::TClientDataSet() : d(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because std::unique_ptr needs that to destroy it.
TClientDataSet::~TClientDataSet() = default;

int TClientDataSet::FieldDefCount() const { return static_cast<int>(d->defs.size()); }
const std::vector<FieldDef>& TClientDataSet::FieldDefs() const { return d->defs; }

void TClientDataSet::ClearFieldDefs()
{
    if (d->ativa)
        throw ErroDataSet(QStringLiteral("Não é possível mudar os campos de um conjunto de dados aberto."));
    // The rows are emptied together with the definitions, since they no longer match any field
    // list.
    d->DefineCampos({});
    d->criada = false;
    d->Esvazia();
}

void TClientDataSet::AddFieldDef(const QString& name, FieldType type, int size, bool required)
{
    d->ExigeFechadaParaDefinir();
    if (name.trimmed().isEmpty())
        throw ErroDataSet(QStringLiteral("O nome do campo não pode ser vazio."));
    if (d->porNome.contains(ChaveNome(name)))
        throw ErroDataSet(QStringLiteral("O campo \"%1\" já foi definido.").arg(name));
    // Each addition copies the list and runs DefineCampos, which rebuilds porNome and drops every
    // cache.
    std::vector<FieldDef> campos = d->defs;
    campos.push_back({name, type, size, required});
    d->DefineCampos(std::move(campos));
}

// Discards any rows and pending edit and opens at once, so calling it on an open table clears that
// table.
void TClientDataSet::CreateDataSet()
{
    if (d->defs.empty())
        throw ErroDataSet(QStringLiteral("Não é possível criar a tabela: nenhum campo foi definido."));
    d->Cancela();
    d->criada = true;
    d->Esvazia();
    d->Abre();
}

void TClientDataSet::SetProvider(DataProvider* provider) { d->provider = provider; }
void TClientDataSet::SetCommandText(const QString& commandText) { d->commandText = commandText; }
const QString& TClientDataSet::CommandText() const { return d->commandText; }

// Runs the commands in order, with one result each. The first failure stores its exception in that
// result and skips the rest, so the vector can be shorter than `commandTexts` while the earlier
// results are kept.
std::vector<ResultadoComando> DataProvider::FetchAllLote(const std::vector<QString>& commandTexts)
{
    std::vector<ResultadoComando> resultados;
    for (const QString& texto : commandTexts) {
        ResultadoComando& resultado = resultados.emplace_back();
        try {
            FetchAll(texto, resultado.defs, resultado.rows);
        } catch (...) {
            resultado.erro = std::current_exception();
            break;
        }
    }
    return resultados;
}

// Only fetches; nothing is loaded into this dataset.
std::vector<ResultadoComando> TClientDataSet::FetchLote(const std::vector<QString>& commandTexts)
{
    if (!d->provider)
        throw ErroDataSet(QStringLiteral("O conjunto de dados não tem um provedor de dados."));
    return d->provider->FetchAllLote(commandTexts);
}

// Does nothing when already open. With a provider, every Open fetches and reloads, and if FetchAll
// or Carrega throws the dataset stays closed. Without a provider, the table must already exist.
void TClientDataSet::Open()
{
    if (d->ativa)
        return;
    if (d->provider) {
        std::vector<FieldDef> campos;
        std::vector<std::vector<Value>> linhas;
        d->provider->FetchAll(d->commandText, campos, linhas);
        d->Carrega(std::move(campos), std::move(linhas));
    } else if (!d->criada) {
        throw ErroDataSet(QStringLiteral("Não é possível abrir a tabela: ela ainda não foi criada."));
    }
    d->Abre();
}

// Definitions and rows are kept, so reopening without a provider shows the same rows.
void TClientDataSet::Close()
{
    d->Cancela();
    d->ativa = false;
    d->estado = State::Inactive;
    d->corrente = -1;
    d->bof = d->eof = true;
    d->posicaoValida = false;
}

bool TClientDataSet::Active() const { return d->ativa; }
TClientDataSet::State TClientDataSet::GetState() const { return d->estado; }

// The fields and index lists stay as they are. When open, the dataset remains open with no current
// row, and both bof and eof are true.
void TClientDataSet::EmptyDataSet()
{
    if (!d->criada)
        return;
    d->Cancela();
    d->Esvazia();
}

void TClientDataSet::First()
{
    d->ExigeAtiva();
    d->GaranteNavegacao();
    d->Primeiro();
}

// With an exact position, the cursor moves one step on. With an inexact one, the current row is
// missing from the view and `posicao` already marks its successor, which becomes current. At the
// end only eof is set and the current row stays.
void TClientDataSet::Next()
{
    d->ExigeAtiva();
    d->GaranteNavegacao();
    d->GarantePosicao();
    const int proxima = d->posicaoExata ? d->posicao + 1 : d->posicao;
    if (proxima < static_cast<int>(d->vista.size())) {
        d->VaiPara(proxima);
        d->bof = false;
        d->eof = false;
    } else {
        d->eof = true;
    }
}

void TClientDataSet::Prior()
{
    d->ExigeAtiva();
    d->GaranteNavegacao();
    // Going one back from `posicao` reaches the predecessor in both cases, since an inexact
    // `posicao` is the successor's slot.
    d->GarantePosicao();
    const int anterior = d->posicao - 1;
    if (anterior >= 0 && anterior < static_cast<int>(d->vista.size())) {
        d->VaiPara(anterior);
        d->bof = false;
        d->eof = false;
    } else {
        d->bof = true;
    }
}

void TClientDataSet::Last()
{
    d->ExigeAtiva();
    d->GaranteNavegacao();
    d->GaranteVista();
    d->eof = true;
    d->bof = d->vista.empty();
    if (!d->vista.empty())
        d->VaiPara(static_cast<int>(d->vista.size()) - 1);
}

// A closed dataset reports both ends.
bool TClientDataSet::Eof() const { return !d->ativa || d->eof; }
bool TClientDataSet::Bof() const { return !d->ativa || d->bof; }

// Without a filter the live-row count answers, so no view has to be built.
int TClientDataSet::RecordCount() const
{
    if (!d->ativa)
        return 0;
    if (!d->filtrado)
        return d->vivas;
    d->GaranteVista();
    return static_cast<int>(d->vista.size());
}

// A 1-based position in the view. It is 0 when closed, while inserting, with no current row, or
// when the current row is filtered out.
int TClientDataSet::RecNo() const
{
    if (!d->ativa || d->estado == State::Insert)
        return 0;
    d->GarantePosicao();
    return d->posicaoExata ? d->posicao + 1 : 0;
}

// The current row does not change until Post, and the buffer starts with every field null.
void TClientDataSet::Append()
{
    d->ExigeAtiva();
    d->GaranteNavegacao();
    d->buffer.assign(d->defs.size(), Value());
    d->estado = State::Insert;
}

void TClientDataSet::Edit()
{
    d->ExigeAtiva();
    // A second call while editing or inserting keeps the buffer and its changes.
    if (d->estado == State::Insert || d->estado == State::Edit)
        return;
    if (d->corrente < 0)
        throw ErroDataSet(QStringLiteral("Não há registro corrente para editar."));
    d->buffer = d->linhas[static_cast<std::size_t>(d->corrente)].valores;
    d->editada = d->corrente;
    d->estado = State::Edit;
}

void TClientDataSet::Post() { d->Posta(); }

void TClientDataSet::Cancel() { d->Cancela(); }

// In Insert state the buffer is simply discarded. A pending Edit is also cancelled, not posted,
// before the current row is deleted.
void TClientDataSet::Delete()
{
    d->ExigeAtiva();
    if (d->estado == State::Insert) {
        d->Cancela();
        return;
    }
    d->Cancela();
    if (d->corrente < 0)
        throw ErroDataSet(QStringLiteral("Não há registro para excluir."));
    // The position is found while the row is still live and indexed, and it is removed from the
    // indexes using its current values.
    d->GarantePosicao();
    const int id = d->corrente;
    d->RemoveDosIndices(id);
    d->linhas[static_cast<std::size_t>(id)].viva = false;
    --d->vivas;
    // Only an exact position means the row is in the view. For a filtered-out current row, the
    // view is untouched and `posicao` already marks its successor.
    if (d->posicaoExata)
        d->vista.erase(d->vista.begin() + d->posicao);
    // The row that followed takes its place; after the last row, the one before it.
    const int tamanho = static_cast<int>(d->vista.size());
    d->bof = false;
    d->eof = false;
    if (tamanho == 0) {
        d->corrente = -1;
        d->posicao = 0;
        d->posicaoExata = false;
        d->bof = d->eof = true;
    } else {
        // With the view [4, 8, 6], deleting 8 at position 1 leaves [4, 6] and lands on 6; deleting
        // 6 at position 2 leaves [4, 8] and lands on 8 at position min(2, 1).
        d->VaiPara(std::min(d->posicao, tamanho - 1));
    }
}

// Returns 0 until the table is created, even when fields are defined, and Fields bounds-checks
// against this value.
int TClientDataSet::FieldCount() const
{
    return d->criada ? static_cast<int>(d->defs.size()) : 0;
}

TField TClientDataSet::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw ErroDataSet(QStringLiteral("Índice de campo %1 fora do intervalo (a tabela tem %2 campos).")
                              .arg(index)
                              .arg(FieldCount()));
    return TField(this, index);
}

TField TClientDataSet::FieldByName(const QString& name)
{
    return TField(this, d->IndiceCampo(name));
}

bool TClientDataSet::FieldExists(const QString& name) const
{
    return d->porNome.contains(ChaveNome(name));
}

bool TClientDataSet::Locate(const QString& fieldNames, const std::vector<Value>& values)
{
    d->ExigeAtiva();
    d->GaranteNavegacao();
    // The resolved positions are cached by the exact text, so repeating the same list skips
    // parsing, while a different spelling resolves again.
    if (d->nomesUltimoLocate != fieldNames) {
        d->camposUltimoLocate = d->IndicesCampos(fieldNames);
        d->nomesUltimoLocate = fieldNames;
    }
    const std::vector<int>& campos = d->camposUltimoLocate;
    if (campos.empty() || campos.size() != values.size())
        throw ErroDataSet(QStringLiteral("Locate com %1 campo(s) em \"%2\" e %3 valor(es).")
                              .arg(campos.size())
                              .arg(fieldNames)
                              .arg(values.size()));

    // A value that no stored value of its field can equal finds nothing.
    IndiceLocate::Chave chave;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        auto valor = ParaCampoExato(values[i], d->defs[static_cast<std::size_t>(campos[i])]);
        if (!valor)
            return false;
        chave.push_back(std::move(*valor));
    }

    // On first use of a field list, the index is filled from every live row; from then on, Post
    // and Delete keep it current.
    auto [onde, novo] = d->indices.try_emplace(campos, campos);
    IndiceLocate& indice = onde->second;
    if (novo)
        for (int id = 0; id < static_cast<int>(d->linhas.size()); ++id)
            if (d->linhas[static_cast<std::size_t>(id)].viva)
                indice.Inclui(id, d->linhas[static_cast<std::size_t>(id)].valores);

    // Null when no live row has this key.
    const std::vector<int>* candidatas = indice.LinhasCom(chave);
    if (!candidatas)
        return false;
    const FiltroDataSet* filtro = d->FiltroAtivo();
    // With index fields, each candidate that passes the filter is compared with Antes to keep the
    // one that comes first in view order.
    const bool ordemDeInsercao = d->CamposIndice().empty();
    int achada = -1;
    for (int id : *candidatas) {
        if (!d->Passa(filtro, id))
            continue;
        if (achada < 0 || d->Antes(id, achada))
            achada = id;
        if (ordemDeInsercao)
            break;   // the ids ascend: the first that passes comes first
    }
    if (achada < 0)
        return false;
    d->corrente = achada;
    d->bof = false;
    d->eof = false;
    // The view is not rebuilt; the next call that needs a position finds the row by binary search.
    d->posicaoValida = false;
    return true;
}

void TClientDataSet::SetIndexFieldNames(const QString& names)
{
    if (d->ativa)
        d->GaranteNavegacao();
    // Unknown names are refused now when the fields are known, else on first use.
    std::optional<std::vector<int>> campos;
    // With fields defined, an unknown name throws here, before anything changes. The current row
    // is kept, and only its position is recomputed later.
    if (!d->defs.empty())
        campos = d->IndicesCampos(names);
    d->nomesIndice = names;
    d->camposIndice = std::move(campos);
    d->InvalidaVista();
}

const QString& TClientDataSet::IndexFieldNames() const { return d->nomesIndice; }

void TClientDataSet::SetFilter(const QString& expression)
{
    if (d->ativa)
        d->GaranteNavegacao();
    std::optional<std::unique_ptr<FiltroDataSet>> compilado;
    // The expression is compiled before any member changes, and only when filtering is on. While
    // filtering is off, only the text is stored. When on, the view is rebuilt and an open dataset
    // goes to its first row.
    if (d->filtrado && !d->defs.empty())
        compilado = std::make_unique<FiltroDataSet>(expression, d->defs);
    d->textoFiltro = expression;
    d->filtro = std::move(compilado);
    if (d->filtrado) {
        d->InvalidaVista();
        if (d->ativa)
            d->Primeiro();
    }
}

const QString& TClientDataSet::Filter() const { return d->textoFiltro; }

void TClientDataSet::SetFiltered(bool on)
{
    // Setting the same value again does nothing.
    if (on == d->filtrado)
        return;
    if (d->ativa)
        d->GaranteNavegacao();
    // Turning the filter on compiles the current text. Either way, an open dataset goes back to
    // its first visible row.
    if (on && !d->defs.empty())
        d->filtro = std::make_unique<FiltroDataSet>(d->textoFiltro, d->defs);
    d->filtrado = on;
    d->InvalidaVista();
    if (d->ativa)
        d->Primeiro();
}

bool TClientDataSet::Filtered() const { return d->filtrado; }

Value TClientDataSet::Sum(const QString& fieldName) const
{
    const int campo = d->IndiceCampo(fieldName);
    const FieldDef& def = d->defs[static_cast<std::size_t>(campo)];
    const bool inteiro = def.type == FieldType::Integer || def.type == FieldType::LargeInt;
    // The type check comes before the open check, so a non-numeric field throws even on a closed
    // dataset, which otherwise yields null.
    if (!inteiro && def.type != FieldType::Decimal && def.type != FieldType::Float)
        throw ErroDataSet(QStringLiteral("Não é possível somar o campo \"%1\": ele não é numérico.").arg(def.name));
    if (!d->ativa)
        return Value();

    bool algum = false;
    SomaInteira exata;   // integers, or decimals unscaled at the field's scale
    double flutuante = 0;
    // The sum covers every live row and ignores the filter.
    for (const Linha& linha : d->linhas) {
        const Value& valor = linha.valores[static_cast<std::size_t>(campo)];
        if (!linha.viva || valor.IsNull())
            continue;
        algum = true;
        if (def.type == FieldType::Float)
            flutuante += std::get<double>(valor.storage());
        else if (def.type == FieldType::Decimal)
            exata.Soma(std::get<Decimal>(valor.storage()).unscaled);
        else
            exata.Soma(valor.AsLargeInt());
    }
    if (!algum)
        return Value();   // an aggregate over no value is null, as a grid's total shows it
    if (def.type == FieldType::Float)
        return flutuante;
    const auto soma = exata.Total();
    // An empty result from SomaInteira::Total raises the capacity error.
    if (!soma)
        throw ErroDataSet(QStringLiteral("A soma do campo \"%1\" excede a capacidade do tipo.").arg(def.name));
    if (def.type == FieldType::Decimal)
        return Decimal{*soma, def.size};
    return *soma;
}

void TClientDataSet::LoadRows(std::vector<FieldDef> defs, std::vector<std::vector<Value>> rows)
{
    // Like a provider Open, but with the given data, and Abre runs even when the dataset is
    // already open, moving to the first row.
    d->Carrega(std::move(defs), std::move(rows));
    d->Abre();
}
