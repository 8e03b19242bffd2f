// Inside the workbook layer: the package parts, XML helpers and A1 references.
#pragma once

#include "platform/Workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace libro_interno {

[[noreturn]] void Fallo(const QString& descripcion);

// ---- XML ----
QString Q(const char* utf8);
std::string U(const QString& texto);
// Name without its namespace prefix.
const char* Local(const pugi::xml_node& n);
// Prefix of an element's name, with its colon ("x:"), or empty.
std::string Prefijo(const pugi::xml_node& n);
pugi::xml_node Hijo(const pugi::xml_node& padre, const char* local);
std::vector<pugi::xml_node> Hijos(const pugi::xml_node& padre, const char* local);
// The child of that local name; created where the schema's sequence `orden` puts it
// when missing. The new element takes the parent's prefix.
pugi::xml_node HijoEnOrden(pugi::xml_node padre, const char* local, const std::vector<const char*>& orden);
// A new element with the parent's prefix, appended.
pugi::xml_node Anadir(pugi::xml_node padre, const char* local);
QString Atr(const pugi::xml_node& n, const char* nombre);
void PonerAtr(pugi::xml_node n, const char* nombre, const QString& valor);
// Prefix (with colon) that the document binds to a namespace on its root; declares
// `preferido` for it when none does.
std::string PrefijoDe(pugi::xml_document& doc, const char* uri, const char* preferido);

// Text of a cell or a shape as stored: characters XML cannot carry are written "_xHHHH_".
QString CodificarXstring(const QString& texto);
QString DecodificarXstring(const QString& texto);

extern const std::vector<const char*> kOrdenHoja;
extern const std::vector<const char*> kOrdenLibro;

// ---- A1 references ----
QString LetrasColumna(int columna);
// A cell address as a whole ("B7", "$B$7").
bool LeerCelda(QStringView texto, int* fila, int* columna);
QString DireccionCelda(int fila, int columna);

struct Extremo {
    int fila = 0, columna = 0;  // 0: the whole column, or the whole row
    bool filaFija = false, columnaFija = false;
};
struct Referencia {
    Extremo a, b;
    bool area = false;
};
// "A1", "$A$1:$H$1", "$1:$3", "$A:$P".
bool LeerReferencia(QStringView texto, Referencia* r);
QString TextoReferencia(const Referencia& r);
// Rows inserted: n rows at row en. An area that starts above en and ends at or below it grows.
bool DesplazarFilas(Referencia& r, int en, int n);

// A formula cut into plain text and references to a sheet ("Hoja1!$A$1").
struct Pieza {
    QString texto;  // plain text, when hoja is empty
    QString hoja;   // the sheet's name, unquoted
    QString ref;    // what follows the "!"
};
std::vector<Pieza> TrocearFormula(const QString& formula);
QString UnirFormula(const std::vector<Pieza>& piezas);
QString HojaEnFormula(const QString& nombre);
bool NombreHojaValido(const QString& nombre);
bool NombreDefinidoValido(const QString& nombre);

// The used range of a sheet, as its dimension element says it.
void RecalcularDimension(pugi::xml_node raizHoja);

// ---- Drawing geometry ----
constexpr long long kEmuPorPixel = 9525;
constexpr long long kEmuPorPunto = 12700;

}  // namespace libro_interno

// The open package: its parts in their order, parsed on demand.
struct WorkbookData {
    struct Parte {
        QByteArray datos;
        std::unique_ptr<pugi::xml_document> doc;
    };

    QString ruta;
    QString origen;  // the file it was read from, until it is saved as its own
    std::vector<QString> orden;
    std::map<QString, Parte> partes;
    QString parteLibro;  // "xl/workbook.xml"
    std::vector<std::unique_ptr<Worksheet>> hojas;
    std::vector<std::unique_ptr<Worksheet>> borradas;
    std::function<void(const QString&)> gancho;
    std::map<std::pair<int, bool>, int> xfNegrita;  // cell format -> its copy with bold on/off
    std::set<QString> normalizadas;                 // sheet parts whose rows and cells all carry their address

    bool Existe(const QString& parte) const { return partes.count(parte) != 0; }
    pugi::xml_document& Xml(const QString& parte);
    pugi::xml_document& NuevoXml(const QString& parte, const char* raiz, const char* espacio);
    void Quitar(const QString& parte);

    static QString ParteRels(const QString& parte);
    // Resolves a relationship target against the folder of its source part.
    static QString Resolver(const QString& origen, const QString& destino);
    // Target part of a relationship of a part by id; empty when none.
    QString DestinoRel(const QString& parte, const QString& id);
    // Adds a relationship; returns its id.
    QString AnadirRel(const QString& parte, const char* tipo, const QString& destino);
    void AnadirTipo(const QString& parte, const char* tipoContenido);

    pugi::xml_node Raiz(const QString& parte) { return Xml(parte).document_element(); }
    pugi::xml_node RaizLibro() { return Raiz(parteLibro); }

    // The sheet's element in the workbook part, its 0-based position and its part.
    pugi::xml_node NodoHoja(const Worksheet& h);
    int Posicion(const Worksheet& h);
    QString ParteHoja(const Worksheet& h);
    pugi::xml_node RaizHoja(const Worksheet& h) { return Raiz(ParteHoja(h)); }
    // Drawing part of a sheet; empty when it has none (created when crear).
    QString ParteDibujo(const Worksheet& h, bool crear);
    // The sheet's cell table, every row and cell with its address.
    pugi::xml_node DatosHoja(const Worksheet& h);

    std::vector<pugi::xml_node> NombresDefinidos();
    pugi::xml_node BuscarNombre(const QString& nombre, int local);  // local: 0-based sheet, -1 workbook

    // Shared strings, read only.
    QString Compartida(int i, std::vector<std::pair<QString, pugi::xml_node>>* tramos);
    // Cell formats.
    pugi::xml_node Fuente(int xf);
    int XfConNegrita(int xf, bool negrita);
    QString FormatoNumero(int xf);

    std::vector<std::pair<QString, QByteArray>> Serializar();
};

}  // namespace platform
