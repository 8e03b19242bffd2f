// The workbook package: opening, parts and relationships, sheets, names, saving.
#include "platform/Ficheros.h"
#include "platform/WorkbookInternos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cstring>
#include <ctime>
#include <set>

#include <sys/stat.h>

namespace platform {

using namespace libro_interno;

namespace {

constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kTiposNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kRelDocumento =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kRelHoja = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kRelCadenas = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* kRelEstilos = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kRelCalculo = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
constexpr qint64 kMaxDescomprimido = 256LL * 1024 * 1024;

constexpr unsigned kFlagsXml = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

class Escritor : public pugi::xml_writer {
public:
    QByteArray datos;
    void write(const void* p, size_t n) override {
        datos.append(static_cast<const char*>(p), static_cast<qsizetype>(n));
    }
};

QString TextoZip(zip_error_t* e) { return QString::fromLocal8Bit(zip_error_strerror(e)); }

// Every part of a zip file, in its stored order.
void LeerZip(const QString& ruta, WorkbookData& d) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        Fallo(QStringLiteral("No se puede abrir el libro %1: %2").arg(ruta, f.errorString()));
    const QByteArray bytes = f.readAll();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* fuente =
        zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    zip_t* zip = fuente ? zip_open_from_source(fuente, ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
        const QString motivo = TextoZip(&error);
        if (fuente) zip_source_free(fuente);
        zip_error_fini(&error);
        Fallo(QStringLiteral("El fichero %1 no es un libro: %2").arg(ruta, motivo));
    }
    qint64 total = 0;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        const QString nombre = QString::fromUtf8(st.name);
        if (nombre.endsWith(u'/')) continue;
        total += static_cast<qint64>(st.size);
        zip_file_t* zf = total <= kMaxDescomprimido ? zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0) : nullptr;
        QByteArray datos(static_cast<qsizetype>(zf ? st.size : 0), Qt::Uninitialized);
        const bool bien = zf && zip_fread(zf, datos.data(), st.size) == static_cast<zip_int64_t>(st.size);
        if (zf) zip_fclose(zf);
        if (!bien) {
            zip_discard(zip);
            Fallo(QStringLiteral("No se puede leer %1 del libro %2").arg(nombre, ruta));
        }
        d.orden.push_back(nombre);
        d.partes[nombre].datos = datos;
    }
    zip_discard(zip);
}

QByteArray EscribirZip(const std::vector<std::pair<QString, QByteArray>>& partes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* salida = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = salida ? zip_open_from_source(salida, ZIP_TRUNCATE, &error) : nullptr;
    if (!zip) {
        if (salida) zip_source_free(salida);
        Fallo(QStringLiteral("No se puede preparar el libro: %1").arg(TextoZip(&error)));
    }
    zip_source_keep(salida);
    // A fixed date: the same content gives the same bytes.
    std::tm fecha{};
    fecha.tm_year = 80;
    fecha.tm_mday = 1;
    fecha.tm_isdst = -1;
    const time_t momento = std::mktime(&fecha);
    for (const auto& [nombre, datos] : partes) {
        zip_source_t* s = zip_source_buffer(zip, datos.constData(), static_cast<zip_uint64_t>(datos.size()), 0);
        const zip_int64_t i = s ? zip_file_add(zip, nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            zip_discard(zip);
            zip_source_free(salida);
            Fallo(QStringLiteral("No se puede guardar la parte %1 del libro").arg(nombre));
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 6);
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(i), momento, 0);
    }
    if (zip_close(zip) != 0) {
        const QString motivo = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        zip_source_free(salida);
        Fallo(QStringLiteral("No se puede comprimir el libro: %1").arg(motivo));
    }
    QByteArray bytes;
    if (zip_source_open(salida) == 0) {
        zip_source_seek(salida, 0, SEEK_END);
        const zip_int64_t n = zip_source_tell(salida);
        zip_source_seek(salida, 0, SEEK_SET);
        bytes.resize(static_cast<qsizetype>(n));
        if (zip_source_read(salida, bytes.data(), static_cast<zip_uint64_t>(n)) != n) bytes.clear();
        zip_source_close(salida);
    }
    zip_source_free(salida);
    if (bytes.isEmpty()) Fallo(QStringLiteral("No se puede comprimir el libro"));
    return bytes;
}

QString RelPorTipo(WorkbookData& d, const QString& parte, const char* tipo) {
    const QString rels = WorkbookData::ParteRels(parte);
    if (!d.Existe(rels)) return {};
    for (pugi::xml_node r : Hijos(d.Raiz(rels), "Relationship"))
        if (std::strcmp(r.attribute("Type").value(), tipo) == 0 && Atr(r, "TargetMode") != QLatin1String("External"))
            return WorkbookData::Resolver(parte, Atr(r, "Target"));
    return {};
}

pugi::xml_attribute AtributoId(const pugi::xml_node& n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const char* dos = std::strchr(a.name(), ':');
        if (dos && std::strcmp(dos + 1, "id") == 0) return a;
    }
    return {};
}

}  // namespace

WorkbookError::WorkbookError(const QString& descripcion, int numero)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion), numero_(numero) {}

// ---- The package ----

pugi::xml_document& WorkbookData::Xml(const QString& parte) {
    auto it = partes.find(parte);
    if (it == partes.end()) Fallo(QStringLiteral("Al libro le falta la parte %1").arg(parte));
    if (!it->second.doc) {
        auto doc = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result r =
            doc->load_buffer(it->second.datos.constData(), static_cast<size_t>(it->second.datos.size()), kFlagsXml);
        if (!r || !doc->document_element())
            Fallo(QStringLiteral("La parte %1 del libro no es XML válido: %2").arg(parte, Q(r.description())));
        it->second.doc = std::move(doc);
    }
    return *it->second.doc;
}

pugi::xml_document& WorkbookData::NuevoXml(const QString& parte, const char* raiz, const char* espacio) {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node r = doc->append_child(raiz);
    const char* dos = std::strchr(raiz, ':');
    const std::string atributo = dos ? "xmlns:" + std::string(raiz, static_cast<size_t>(dos - raiz)) : "xmlns";
    r.append_attribute(atributo.c_str()) = espacio;
    if (!Existe(parte)) orden.push_back(parte);
    partes[parte].doc = std::move(doc);
    return *partes[parte].doc;
}

void WorkbookData::Quitar(const QString& parte) {
    partes.erase(parte);
    orden.erase(std::remove(orden.begin(), orden.end(), parte), orden.end());
    if (Existe(QStringLiteral("[Content_Types].xml")))
        for (pugi::xml_node o : Hijos(Raiz(QStringLiteral("[Content_Types].xml")), "Override"))
            if (Atr(o, "PartName") == "/" + parte) o.parent().remove_child(o);
}

QString WorkbookData::ParteRels(const QString& parte) {
    const int barra = static_cast<int>(parte.lastIndexOf(u'/'));
    return parte.left(barra + 1) + "_rels/" + parte.mid(barra + 1) + ".rels";
}

QString WorkbookData::Resolver(const QString& origen, const QString& destino) {
    QString ruta = destino.startsWith(u'/') ? destino.mid(1) : origen.left(origen.lastIndexOf(u'/') + 1) + destino;
    QStringList limpia;
    for (const QString& trozo : ruta.split(u'/')) {
        if (trozo == QLatin1String("..")) {
            if (!limpia.isEmpty()) limpia.removeLast();
        } else if (trozo != QLatin1String(".") && !trozo.isEmpty()) {
            limpia << trozo;
        }
    }
    return limpia.join(u'/');
}

QString WorkbookData::DestinoRel(const QString& parte, const QString& id) {
    const QString rels = ParteRels(parte);
    if (!Existe(rels)) return {};
    for (pugi::xml_node r : Hijos(Raiz(rels), "Relationship"))
        if (Atr(r, "Id") == id && Atr(r, "TargetMode") != QLatin1String("External"))
            return Resolver(parte, Atr(r, "Target"));
    return {};
}

QString WorkbookData::AnadirRel(const QString& parte, const char* tipo, const QString& destino) {
    const QString rels = ParteRels(parte);
    pugi::xml_node raiz = Existe(rels) ? Raiz(rels) : NuevoXml(rels, "Relationships", kRelsNs).document_element();
    int mayor = 0;
    for (pugi::xml_node r : Hijos(raiz, "Relationship")) {
        const QString id = Atr(r, "Id");
        if (id.startsWith(QLatin1String("rId"))) mayor = std::max(mayor, id.mid(3).toInt());
    }
    const QString id = QStringLiteral("rId%1").arg(mayor + 1);
    pugi::xml_node r = Anadir(raiz, "Relationship");
    PonerAtr(r, "Id", id);
    r.append_attribute("Type") = tipo;
    PonerAtr(r, "Target", destino);
    return id;
}

void WorkbookData::AnadirTipo(const QString& parte, const char* tipoContenido) {
    pugi::xml_node raiz = Raiz(QStringLiteral("[Content_Types].xml"));
    pugi::xml_node o = Anadir(raiz, "Override");
    PonerAtr(o, "PartName", "/" + parte);
    o.append_attribute("ContentType") = tipoContenido;
}

// Parts reachable through relationships from the package's, with their relationship parts.
static std::set<QString> Alcanzables(WorkbookData& d) {
    std::set<QString> vistos{QStringLiteral("[Content_Types].xml")};
    std::vector<QString> pendientes{QString()};
    while (!pendientes.empty()) {
        const QString parte = pendientes.back();
        pendientes.pop_back();
        const QString rels = parte.isEmpty() ? QStringLiteral("_rels/.rels") : WorkbookData::ParteRels(parte);
        if (!d.Existe(rels)) continue;
        vistos.insert(rels);
        for (pugi::xml_node r : Hijos(d.Raiz(rels), "Relationship")) {
            if (Atr(r, "TargetMode") == QLatin1String("External")) continue;
            const QString destino =
                WorkbookData::Resolver(parte.isEmpty() ? QStringLiteral("x") : parte, Atr(r, "Target"));
            if (vistos.insert(destino).second) pendientes.push_back(destino);
        }
    }
    return vistos;
}

// ---- Sheets as the workbook part lists them ----

pugi::xml_node WorkbookData::NodoHoja(const Worksheet& h) {
    if (h.rid_.isEmpty()) Fallo(QStringLiteral("La hoja ya no existe en el libro"));
    for (pugi::xml_node s : Hijos(Hijo(RaizLibro(), "sheets"), "sheet"))
        if (Q(AtributoId(s).value()) == h.rid_) return s;
    Fallo(QStringLiteral("La hoja ya no existe en el libro"));
}

int WorkbookData::Posicion(const Worksheet& h) {
    const pugi::xml_node mia = NodoHoja(h);
    int i = 0;
    for (pugi::xml_node s : Hijos(Hijo(RaizLibro(), "sheets"), "sheet")) {
        if (s == mia) return i;
        ++i;
    }
    return -1;
}

QString WorkbookData::ParteHoja(const Worksheet& h) {
    NodoHoja(h);
    return DestinoRel(parteLibro, h.rid_);
}

std::vector<pugi::xml_node> WorkbookData::NombresDefinidos() {
    return Hijos(Hijo(RaizLibro(), "definedNames"), "definedName");
}

pugi::xml_node WorkbookData::BuscarNombre(const QString& nombre, int local) {
    for (pugi::xml_node n : NombresDefinidos()) {
        const pugi::xml_attribute a = n.attribute("localSheetId");
        if ((local < 0 ? !a.empty() : (a.empty() || a.as_int() != local))) continue;
        if (Atr(n, "name").compare(nombre, Qt::CaseInsensitive) == 0) return n;
    }
    return {};
}

QString WorkbookData::Compartida(int i, std::vector<std::pair<QString, pugi::xml_node>>* tramos) {
    const QString parte = RelPorTipo(*this, parteLibro, kRelCadenas);
    if (parte.isEmpty()) Fallo(QStringLiteral("El libro no tiene tabla de textos"));
    const std::vector<pugi::xml_node> si = Hijos(Raiz(parte), "si");
    if (i < 0 || i >= static_cast<int>(si.size())) Fallo(QStringLiteral("Texto compartido %1 inexistente").arg(i));
    QString texto;
    auto tramo = [&](const pugi::xml_node& t, const pugi::xml_node& rPr) {
        const QString s = DecodificarXstring(Q(t.text().get()));
        texto += s;
        if (tramos) tramos->push_back({s, rPr});
    };
    if (pugi::xml_node t = Hijo(si[static_cast<size_t>(i)], "t")) tramo(t, {});
    for (pugi::xml_node r : Hijos(si[static_cast<size_t>(i)], "r")) tramo(Hijo(r, "t"), Hijo(r, "rPr"));
    return texto;
}

static pugi::xml_node Estilos(WorkbookData& d) {
    const QString parte = RelPorTipo(d, d.parteLibro, kRelEstilos);
    if (parte.isEmpty()) Fallo(QStringLiteral("El libro no tiene estilos"));
    return d.Raiz(parte);
}

static pugi::xml_node Xf(WorkbookData& d, int xf) {
    const std::vector<pugi::xml_node> xfs = Hijos(Hijo(Estilos(d), "cellXfs"), "xf");
    if (xf < 0 || xf >= static_cast<int>(xfs.size())) Fallo(QStringLiteral("Formato de celda %1 inexistente").arg(xf));
    return xfs[static_cast<size_t>(xf)];
}

pugi::xml_node WorkbookData::Fuente(int xf) {
    const int id = Xf(*this, xf).attribute("fontId").as_int();
    const std::vector<pugi::xml_node> fuentes = Hijos(Hijo(Estilos(*this), "fonts"), "font");
    if (id < 0 || id >= static_cast<int>(fuentes.size())) Fallo(QStringLiteral("Fuente %1 inexistente").arg(id));
    return fuentes[static_cast<size_t>(id)];
}

static bool EsCierto(const pugi::xml_node& n) {
    const pugi::xml_attribute v = n.attribute("val");
    return v.empty() || v.as_bool();
}

int WorkbookData::XfConNegrita(int xf, bool negrita) {
    pugi::xml_node fuente = Fuente(xf);
    const pugi::xml_node b = Hijo(fuente, "b");
    if ((b && EsCierto(b)) == negrita) return xf;
    if (auto it = xfNegrita.find({xf, negrita}); it != xfNegrita.end()) return it->second;
    pugi::xml_node fuentes = Hijo(Estilos(*this), "fonts");
    pugi::xml_node nueva = fuentes.append_copy(fuente);
    while (pugi::xml_node x = Hijo(nueva, "b")) nueva.remove_child(x);
    if (negrita) nueva.prepend_child((Prefijo(nueva) + "b").c_str());
    const int idFuente = static_cast<int>(Hijos(fuentes, "font").size()) - 1;
    fuentes.attribute("count").set_value(idFuente + 1);
    pugi::xml_node xfs = Hijo(Estilos(*this), "cellXfs");
    pugi::xml_node copia = xfs.append_copy(Xf(*this, xf));
    PonerAtr(copia, "fontId", QString::number(idFuente));
    PonerAtr(copia, "applyFont", QStringLiteral("1"));
    const int nuevo = static_cast<int>(Hijos(xfs, "xf").size()) - 1;
    xfs.attribute("count").set_value(nuevo + 1);
    xfNegrita[{xf, negrita}] = nuevo;
    return nuevo;
}

QString WorkbookData::FormatoNumero(int xf) {
    const int id = Xf(*this, xf).attribute("numFmtId").as_int();
    for (pugi::xml_node f : Hijos(Hijo(Estilos(*this), "numFmts"), "numFmt"))
        if (f.attribute("numFmtId").as_int() == id) return Atr(f, "formatCode");
    switch (id) {
        case 1: return QStringLiteral("0");
        case 2: return QStringLiteral("0.00");
        case 3: return QStringLiteral("#,##0");
        case 4: return QStringLiteral("#,##0.00");
        case 9: return QStringLiteral("0%");
        case 10: return QStringLiteral("0.00%");
        default: return QStringLiteral("General");
    }
}

std::vector<std::pair<QString, QByteArray>> WorkbookData::Serializar() {
    for (auto& h : hojas)
        if (partes[ParteHoja(*h)].doc) RecalcularDimension(RaizHoja(*h));
    std::vector<std::pair<QString, QByteArray>> r;
    for (const QString& nombre : orden) {
        Parte& p = partes[nombre];
        if (p.doc) {
            Escritor e;
            p.doc->save(e, "", pugi::format_raw, pugi::encoding_utf8);
            r.emplace_back(nombre, e.datos);
        } else {
            r.emplace_back(nombre, p.datos);
        }
    }
    return r;
}

// ---- Workbook ----

Workbook::Workbook() : d_(std::make_unique<WorkbookData>()) {}
Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::Open(const QString& ruta) { return Open(ruta, ruta); }

std::unique_ptr<Workbook> Workbook::Open(const QString& ruta, const QString& destino) {
    std::unique_ptr<Workbook> libro(new Workbook());
    WorkbookData& d = *libro->d_;
    d.ruta = QFileInfo(destino).absoluteFilePath();
    d.origen = QFileInfo(ruta).absoluteFilePath();
    LeerZip(ruta, d);
    if (!d.Existe(QStringLiteral("[Content_Types].xml")) || !d.Existe(QStringLiteral("_rels/.rels")))
        Fallo(QStringLiteral("El fichero %1 no es un libro").arg(ruta));
    for (pugi::xml_node r : Hijos(d.Raiz(QStringLiteral("_rels/.rels")), "Relationship"))
        if (std::strcmp(r.attribute("Type").value(), kRelDocumento) == 0)
            d.parteLibro = WorkbookData::Resolver(QStringLiteral("x"), Atr(r, "Target"));
    if (d.parteLibro.isEmpty() || !d.Existe(d.parteLibro))
        Fallo(QStringLiteral("El fichero %1 no es un libro").arg(ruta));
    const QString rels = WorkbookData::ParteRels(d.parteLibro);
    for (pugi::xml_node s : Hijos(Hijo(d.RaizLibro(), "sheets"), "sheet")) {
        const QString id = Q(AtributoId(s).value());
        bool esHoja = false;
        if (d.Existe(rels))
            for (pugi::xml_node r : Hijos(d.Raiz(rels), "Relationship"))
                if (Atr(r, "Id") == id) esHoja = std::strcmp(r.attribute("Type").value(), kRelHoja) == 0;
        if (esHoja && d.Existe(d.DestinoRel(d.parteLibro, id)))
            d.hojas.push_back(std::unique_ptr<Worksheet>(new Worksheet(&d, id)));
    }
    if (d.hojas.empty()) Fallo(QStringLiteral("El libro %1 no tiene hojas").arg(ruta));
    return libro;
}

QString Workbook::Name() const { return QFileInfo(d_->ruta).fileName(); }
QString Workbook::FullName() const { return d_->ruta; }
int Workbook::Count() const { return static_cast<int>(d_->hojas.size()); }

Worksheet& Workbook::Worksheets(int indice) {
    if (indice < 1 || indice > Count()) Fallo(QStringLiteral("El libro no tiene hoja %1").arg(indice));
    return *d_->hojas[static_cast<size_t>(indice - 1)];
}

Worksheet& Workbook::Worksheets(const QString& nombre) {
    for (auto& h : d_->hojas)
        if (h->Name().compare(nombre, Qt::CaseInsensitive) == 0) return *h;
    Fallo(QStringLiteral("El libro no tiene la hoja %1").arg(nombre));
}

static QString NombreGuardado(const QString& nombre) {
    int f, c;
    return LeerCelda(nombre, &f, &c) ? "_" + nombre : nombre;
}

void Workbook::AddName(const QString& nombre, const QString& refersTo) {
    const QString guardado = NombreGuardado(nombre);
    if (!NombreDefinidoValido(guardado)) Fallo(QStringLiteral("Nombre no válido: %1").arg(nombre));
    QString formula = refersTo.startsWith(u'=') ? refersTo.mid(1) : refersTo;
    if (formula.trimmed().isEmpty()) Fallo(QStringLiteral("El nombre %1 no tiene referencia").arg(nombre));
    pugi::xml_node n = d_->BuscarNombre(guardado, -1);
    if (!n) {
        n = Anadir(HijoEnOrden(d_->RaizLibro(), "definedNames", kOrdenLibro), "definedName");
        PonerAtr(n, "name", guardado);
    }
    n.text().set(U(formula).c_str());
}

std::vector<DefinedName> Workbook::Names() const {
    std::vector<DefinedName> r;
    for (pugi::xml_node n : d_->NombresDefinidos()) {
        const pugi::xml_attribute local = n.attribute("localSheetId");
        r.push_back({Atr(n, "name"), local.empty() ? 0 : local.as_int() + 1, "=" + Q(n.text().get())});
    }
    return r;
}

void Workbook::SetBeforeReplace(std::function<void(const QString&)> gancho) { d_->gancho = std::move(gancho); }

void Workbook::Save() {
    const QByteArray bytes = EscribirZip(d_->Serializar());
    const QFileInfo info(d_->ruta);
    // In place the file keeps its permissions; a copy of another file takes that file's, and
    // may be written (a record made from its template).
    int permisos = 0644;
    struct stat st {};
    if (d_->origen == d_->ruta) {
        if (::stat(QFile::encodeName(d_->ruta).constData(), &st) == 0) permisos = static_cast<int>(st.st_mode & 07777);
    } else if (::stat(QFile::encodeName(d_->origen).constData(), &st) == 0) {
        permisos = static_cast<int>(st.st_mode & 07777) | S_IWUSR;
    }
    FicheroNuevo nuevo(d_->ruta);
    const auto fallo = [&] { throw WorkbookError(nuevo.Error(), nuevo.Errno()); };
    if (!nuevo.Abrir() || !nuevo.FijarPermisos(permisos) || !nuevo.Escribir(bytes) || !nuevo.Cerrar()) fallo();
    if (d_->gancho) d_->gancho(nuevo.Temporal());
    if (!nuevo.Reemplazar()) fallo();
    d_->origen = d_->ruta;
}

// ---- Worksheet: identity, name, deletion ----

Worksheet::Worksheet(WorkbookData* libro, const QString& rid) : libro_(libro), rid_(rid) {}
Worksheet::~Worksheet() = default;

QString Worksheet::Name() const { return Atr(libro_->NodoHoja(*this), "name"); }

int Worksheet::Index() const {
    libro_->NodoHoja(*this);
    for (size_t i = 0; i < libro_->hojas.size(); ++i)
        if (libro_->hojas[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

// The document properties list the sheets' names; once they change the list goes.
static void OlvidarTitulos(WorkbookData& d) {
    const QString app = RelPorTipo(d, QStringLiteral("x"),
                                   "http://schemas.openxmlformats.org/officeDocument/2006/"
                                   "relationships/extended-properties");
    if (app.isEmpty() || !d.Existe(app)) return;
    pugi::xml_node raiz = d.Raiz(app);
    for (const char* n : {"HeadingPairs", "TitlesOfParts"})
        if (pugi::xml_node x = Hijo(raiz, n)) raiz.remove_child(x);
}

// Applies a change to every sheet reference of every defined name and cell formula.
static void CambiarReferencias(WorkbookData& d, const QString& hoja, const std::function<bool(Pieza&)>& cambio) {
    const std::string buscado = U(hoja);
    auto reescribir = [&](pugi::xml_node n) {
        std::vector<Pieza> piezas = TrocearFormula(Q(n.text().get()));
        bool cambiado = false;
        for (Pieza& p : piezas)
            if (!p.hoja.isEmpty() && p.hoja.compare(hoja, Qt::CaseInsensitive) == 0) cambiado |= cambio(p);
        if (cambiado) n.text().set(U(UnirFormula(piezas)).c_str());
    };
    for (pugi::xml_node n : d.NombresDefinidos()) reescribir(n);
    for (auto& h : d.hojas) {
        const QString parte = d.ParteHoja(*h);
        WorkbookData::Parte& p = d.partes[parte];
        if (!p.doc && !p.datos.contains(buscado.c_str())) continue;
        for (pugi::xml_node fila : Hijos(Hijo(d.Raiz(parte), "sheetData"), "row"))
            for (pugi::xml_node c : Hijos(fila, "c"))
                if (pugi::xml_node f = Hijo(c, "f"); f && *f.text().get()) reescribir(f);
    }
}

void Worksheet::SetName(const QString& nombre) {
    WorkbookData& d = *libro_;
    pugi::xml_node nodo = d.NodoHoja(*this);
    const QString viejo = Name();
    if (nombre == viejo) return;
    if (!NombreHojaValido(nombre)) Fallo(QStringLiteral("Nombre de hoja no válido: %1").arg(nombre));
    for (pugi::xml_node s : Hijos(Hijo(d.RaizLibro(), "sheets"), "sheet"))
        if (s != nodo && Atr(s, "name").compare(nombre, Qt::CaseInsensitive) == 0)
            Fallo(QStringLiteral("Ya hay una hoja llamada %1").arg(nombre));
    CambiarReferencias(d, viejo, [&](Pieza& p) {
        p.hoja = nombre;
        return true;
    });
    PonerAtr(nodo, "name", nombre);
    OlvidarTitulos(d);
}

void Worksheet::Delete() {
    WorkbookData& d = *libro_;
    pugi::xml_node nodo = d.NodoHoja(*this);
    pugi::xml_node hojasNodo = Hijo(d.RaizLibro(), "sheets");
    const int pos = d.Posicion(*this);
    const QString nombre = Name();
    int visibles = 0;
    for (pugi::xml_node s : Hijos(hojasNodo, "sheet"))
        if (s != nodo && Atr(s, "state").isEmpty()) ++visibles;
    if (visibles == 0) Fallo(QStringLiteral("No se puede borrar la única hoja visible del libro"));
    const std::set<QString> antes = Alcanzables(d);

    for (pugi::xml_node n : d.NombresDefinidos()) {
        pugi::xml_attribute local = n.attribute("localSheetId");
        bool suyo = !local.empty() && local.as_int() == pos;
        for (const Pieza& p : TrocearFormula(Q(n.text().get())))
            if (!p.hoja.isEmpty() && p.hoja.compare(nombre, Qt::CaseInsensitive) == 0) suyo = true;
        if (suyo) {
            n.parent().remove_child(n);
        } else if (!local.empty() && local.as_int() > pos) {
            local.set_value(local.as_int() - 1);
        }
    }
    if (pugi::xml_node nombres = Hijo(d.RaizLibro(), "definedNames"); nombres && !Hijo(nombres, "definedName"))
        d.RaizLibro().remove_child(nombres);

    const bool eraActiva = [&] {
        pugi::xml_node vista = Hijo(Hijo(d.RaizLibro(), "bookViews"), "workbookView");
        const int activa = vista.attribute("activeTab").as_int();
        if (activa > pos) vista.attribute("activeTab").set_value(activa - 1);
        if (pugi::xml_attribute primera = vista.attribute("firstSheet"); primera && primera.as_int() > pos)
            primera.set_value(primera.as_int() - 1);
        if (activa != pos) return false;
        if (vista.attribute("activeTab")) vista.attribute("activeTab").set_value(0);
        return true;
    }();

    hojasNodo.remove_child(nodo);
    const QString rels = WorkbookData::ParteRels(d.parteLibro);
    for (pugi::xml_node r : Hijos(d.Raiz(rels), "Relationship"))
        if (Atr(r, "Id") == rid_ || std::strcmp(r.attribute("Type").value(), kRelCalculo) == 0)
            r.parent().remove_child(r);
    rid_.clear();
    for (auto it = d.hojas.begin(); it != d.hojas.end(); ++it)
        if (it->get() == this) {
            d.borradas.push_back(std::move(*it));
            d.hojas.erase(it);
            break;
        }
    const std::set<QString> despues = Alcanzables(d);
    for (const QString& parte : antes)
        if (!despues.count(parte)) d.Quitar(parte);
    OlvidarTitulos(d);
    if (eraActiva) d.hojas.front()->Select();
}

}  // namespace platform
