// The database class: the only way into the election database. One instance,
// App().oBaseDatos, lives for the whole run. The class is split over several
// files by theme (clsBaseDatos_*.cpp).
#pragma once

#include "platform/Database.h"

#include <QString>

#include <memory>
#include <vector>

using Recordset = std::unique_ptr<platform::Recordset>;
using platform::TipoRecordset;

// Error numbers of the class itself.
namespace errores_bd {
constexpr int kFicheroIniNoDefinido = 10001;
constexpr int kSinParametrosCERA = 10002;
constexpr int kArgumentoNoValido = 5;
constexpr int kDesbordamiento = 6;
constexpr int kTiposNoCoinciden = 13;
}  // namespace errores_bd

class clsBaseDatos {
public:
    clsBaseDatos();
    ~clsBaseDatos();
    clsBaseDatos(const clsBaseDatos&) = delete;
    clsBaseDatos& operator=(const clsBaseDatos&) = delete;

    // --- State ------------------------------------------------------------------
    bool Abierta() const { return abierta_; }
    bool TransaccionAbierta() const { return db_ && db_->NivelTransaccion() > 0; }

    // Board properties (plain fields, no database access)
    int Provincia = 0;
    int Comunidad = 0;
    int Comarca = 0;
    int Zona = 0;
    QString TipoBD;
    QString NombreProvincia;
    QString NombreComarca;
    QString NombreZona;
    bool HayComarcas = false;

    int ProvinciaINI() const { return provinciaIni_; }
    int Provincias(int i) const { return provincias_.at(static_cast<size_t>(i - 1)); }
    QString NombresProvincias(int i) const { return nombresProvincias_.at(static_cast<size_t>(i - 1)); }
    int Comarcas(int i) const { return comarcas_.at(static_cast<size_t>(i - 1)); }
    QString NombresComarcas(int i) const { return nombresComarcas_.at(static_cast<size_t>(i - 1)); }
    // Counts handed over as decimal text.
    QString NumeroProvincias() const;
    QString NumeroComarcas() const;

    // --- Opening, closing, board questions and settings (clsBaseDatos.cpp) ----------
    int AbrirBase(const QString& ruta, bool exclusivo, bool soloLectura);
    int CerrarBase();

    // These let their failure reach the caller as a platform::DbError.
    bool HayMesasSinSumar();
    bool HayTotalProvincial(int nTipEle);
    bool HayTotalComunidad();
    bool HayCalculoDHont(int nTipEle);
    bool HayDatosCargados();

    QString TipoDato();
    void TipoDato(const QString& nTipDat);
    bool ValidacionAutomatica();
    void ValidacionAutomatica(bool nIndVal);  // its failure reaches the caller
    bool ImpresionAutomatica();
    void ImpresionAutomatica(bool nIndImp);

    bool ExisteCampoMarcaEnTOTPA();
    // Puts into TipoBD the text between braces of "key=...{SQL}...".
    void LeerCadenaProvincia(const QString& sCadena);

    // --- Messages and trace (clsBaseDatos_mensajes.cpp) -----------------------------
    int CargarMensajes();
    void InsertaLog(const QString& sTraza);

    // --- Transactions, generic SQL, table utilities (clsBaseDatos_sql.cpp) ----------
    int AbrirTransaccion();
    int GuardarTransaccion();
    int DeshacerTransaccion();
    int Consultar(const QString& pQuery, TipoRecordset pTipo, Recordset& rs, const platform::Parametros& p = {});
    int Ejecutar(const QString& pQuery, const platform::Parametros& p = {});
    void CargaTabla(const QString& sTabla, Recordset& rs);
    void BorraTabla(const QString& sTabla);
    long DameTotalRegistros(const QString& sTabla);
    bool ExisteTabla(const QString& NombreTabla);  // its failure reaches the caller
    void CompactarBaseDatos(const QString& sFichDatos);

    // --- Election and territory lists (clsBaseDatos_listas.cpp) ----------------------
    Recordset DameListaDeElecciones();
    Recordset DameListaDeCircunscripciones(int nTipEle);

    // --- Result data queries (clsBaseDatos_consultas.cpp) ----------------------------

    // --- Board records and observations (clsBaseDatos_actas.cpp) --------------------

    // --- Polling-station writes (clsBaseDatos_mesas.cpp) -----------------------------

    // --- Totals summing (clsBaseDatos_totales.cpp) -----------------------------------

    // --- Seats: quotients, majority, ties (clsBaseDatos_escanos.cpp) -----------------

    // --- Quotient and party lists (clsBaseDatos_cocientes.cpp) -----------------------

    // --- Voters abroad (clsBaseDatos_cera.cpp) ---------------------------------------

    // The engine, for the members of this class spread over several files and for tests.
    platform::Database* Motor() const { return db_.get(); }

    // The data-access error box; ends the program when bTerminar is true.
    static void MostrarErrorAccesoDatos(int nNumero, const QString& sDescripcion, const QString& sCodigo,
                                        bool bTerminar);

private:
    static bool ExisteFicheroINI(const QString& ruta);
    void AbrirBaseInterna(const QString& ruta, bool exclusivo, bool soloLectura);
    void EnsureAbierta() const;

    std::unique_ptr<platform::Database> db_;
    bool abierta_ = false;
    int provinciaIni_ = 0;
    std::vector<int> provincias_;
    std::vector<QString> nombresProvincias_;
    std::vector<int> comarcas_;
    std::vector<QString> nombresComarcas_;
};
