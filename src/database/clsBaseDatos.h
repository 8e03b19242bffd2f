// The database class: the only way into the election database. One instance,
// App().oBaseDatos, lives for the whole run. The class is split over several
// files by theme (clsBaseDatos_*.cpp).
#pragma once

#include "database/ConsultaMesas.h"
#include "platform/Database.h"
#include "platform/Odbc.h"
#include "shell/servicios/Junta.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

using Recordset = std::unique_ptr<platform::Recordset>;
using platform::TipoRecordset;

template <class T>
class Lista1;
class IProgreso;

// The error numbers the class reports (platform/NumerosError.h).
namespace errores_bd = platform::errores;

// The board fields (Provincia, Comunidad, Comarca, Zona and their names) are the DatosJunta
// it is; they are plain fields, with no database access.
class clsBaseDatos : public DatosJunta {
public:
    clsBaseDatos();
    ~clsBaseDatos();
    clsBaseDatos(const clsBaseDatos&) = delete;
    clsBaseDatos& operator=(const clsBaseDatos&) = delete;

    // --- State ------------------------------------------------------------------
    bool Abierta() const { return abierta_; }
    bool TransaccionAbierta() const { return db_ && db_->NivelTransaccion() > 0; }

    // Board properties beside those of DatosJunta (plain fields, no database access)
    QString TipoBD;
    bool HayComarcas = false;
    // Scrutiny phase of the full mode (1 or 2; 0 in the consultation mode), read when the
    // database opens: the seat step and the loaders take it from here.
    int FaseEscrutinio = 0;

    int ProvinciaINI() const { return provinciaIni_; }
    // The board's own province, whose operations the administration screen and the board records
    // offer and whose set a restore always admits: the settings file's (ProvinciaINI) once the
    // database opened with a board; before that, the province the identification chose.
    int ProvinciaDeLaJunta() const { return juntaAlAbrir_ ? provinciaIni_ : Provincia; }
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
    // The box of a failed opening: its number and cause.
    static void MostrarErrorApertura(int nNumero, const QString& sDescripcion);

    // These let their failure reach the caller as a platform::DbError.
    // Election type 4 looks at the municipalities' totals, any other at the constituencies'.
    bool HayMesasSinSumar(int nTipEle);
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
    // The same trace line, its failure raised as a platform::DbError (for a caller's transaction).
    void EscribirTraza(const QString& sTraza);
    // The trace log newest first, or with bFiltrar only the lines of that day (an invalid day
    // has none); 0 or the error number.
    int DameTraza(bool bFiltrar, const QDate& dia, Recordset& rs);

    // --- Transactions, generic SQL, table utilities (clsBaseDatos_sql.cpp) ----------
    int AbrirTransaccion();
    int GuardarTransaccion();
    int DeshacerTransaccion();
    // True while the open transaction has been ended by a failure of the engine (a full disk,
    // an I/O error): every statement fails until the caller rolls back what it opened.
    bool TransaccionPerdida() const { return db_ && db_->TransaccionPerdida(); }
    int Consultar(const QString& pQuery, TipoRecordset pTipo, Recordset& rs, const platform::Parametros& p = {});
    int Ejecutar(const QString& pQuery, const platform::Parametros& p = {});
    // The last failure of the members above that return its number, and its engine's description.
    const std::optional<platform::DbError>& UltimoFallo() const { return ultimoFallo_; }
    QString DescripcionUltimoError() const { return ultimoFallo_ ? ultimoFallo_->descripcion() : QString(); }
    void CargaTabla(const QString& sTabla, Recordset& rs);
    // A missing table does nothing. Other failures are ignored outside a transaction; inside
    // the caller's they reach it as a platform::DbError, so that no table is loaded over rows
    // it still holds.
    void BorraTabla(const QString& sTabla);
    long DameTotalRegistros(const QString& sTabla);
    bool ExisteTabla(const QString& NombreTabla);  // its failure reaches the caller
    // False when the file could not be compacted (it is left as it was), with the cause in
    // *causa when asked; shows nothing.
    bool CompactarBaseDatos(const QString& sFichDatos, std::optional<platform::DbError>* causa = nullptr);
    // The file a compaction of sFichDatos writes before it takes the database's place.
    static QString FicheroCompactacion(const QString& sFichDatos);
    // Removes what a compaction killed before its end left beside sFichDatos: only while no
    // other copy of the program can be compacting it.
    static void BorrarCompactacionAbandonada(const QString& sFichDatos);

    // --- The engine's check of the database (clsBaseDatos_sql.cpp) ---------------------
    // The first finding of the engine's whole check of a database file (every page, row and
    // index entry), or an empty text when it passes. A file that cannot be opened at all is the
    // opening's to report: empty too. A failure of the check that is not damage (the file held
    // by another process, the disk, memory) reaches the caller as a platform::DbError.
    static QString ComprobarFichero(const QString& sFichDatos);
    // The same whole check of the open database.
    QString ComprobarBase();
    // The data-access box of a damaged database file, under the code of the work that met the
    // damage: the way back to a sound database, what it does not bring back, then the engine's
    // finding.
    static void MostrarBaseDanada(const QString& sFichero, const QString& sLinea,
                                  const QString& sCodigo = QStringLiteral("0-CB"));
    // In the full mode, the whole check before anything is written from the database to the
    // outside: false when it fails, after the box above, or when it cannot be made, after the
    // ordinary data-access box with the cause. The consultation mode writes nothing out.
    bool BaseSanaParaSalida();
    // When causa is damage the engine met: the box above for this database's file, and true.
    // Anything else shows nothing: false.
    bool MostrarSiDanada(const std::optional<platform::DbError>& causa,
                         const QString& sCodigo = QStringLiteral("0-CB")) const;

    // --- Election and territory lists (clsBaseDatos_listas.cpp) ----------------------
    // Record sets come back open, also when empty; nullptr only after a failure.
    Recordset DameListaDeElecciones();
    Recordset DameListaDeCircunscripciones(int nTipEle);
    Recordset DameListaDePJudiciales(int nTipEle);
    // nOrdena 1 by code, 2 by name; codes from 990 up always last. sListaMunicipios:
    // codes separated by commas, or empty for all.
    Recordset DameListadeMunicipios(int nTipEle, int nDisEle, int nOrdena, const QString& sListaMunicipios);
    // Tipo 0 all, 1 with a validation error, 2 modified or annulled (in the window when
    // sFechaInicio is given), 3 not modified; kind 1 takes the error texts of language nIdioma.
    Recordset DameListaDeMesasMunicipio(int nTipEle, int nCodMun, int Tipo, const QString& sFechaInicio,
                                        const QString& sFechaFin, const QString& sHoraInicio, const QString& sHoraFin,
                                        int nIdioma);
    Recordset DameListaTotales(int nTipEle);
    int DameTipoMunicipio(int nCodMun);
    QString DameNombreMunicipio(int nCodMun);
    QString DameNombreProvincia(int nCodPro);
    // The board's own province (ProvinciaDeLaJunta) by the name JCONTR gives it, or its totals'
    // when JCONTR has none; a failure shows the data-access box and gives an empty name.
    QString DameNombreProvinciaDeLaJunta();
    QString DameNombreCircunscripcion(int nTipEle, int nDisEle);
    QString DameNombreProcesoElectoral(int nTipEle);
    int DameCandidatosaElegir(int nTipEle, int nDisEle);
    int DameCandidatosaElegirMuni(int nTipEle, int nCodMun);
    int DameProvinciaDeComarca(int nComarc);
    int DameNumerodeMesasdelMunicipio(int nTipEle, int nCodMun);
    int DameCircunscripcionDelMunicipio(int nTipEle, int nCodMun);
    bool HayCircunscripcSenado(int nTipEle);
    // The municipalities of Municipios (from 1) with a modified or annulled polling station
    // in the window, with their names; returns how many.
    int FiltrarMunMesasModPorFechaHora(int nTipEle, const QString& sFechaInicio, const QString& sFechaFin,
                                       const QString& sHoraInicio, const QString& sHoraFin,
                                       const Lista1<int>& Municipios, const Lista1<QString>& Nombres,
                                       Lista1<int>& MunicipiosFiltrados, Lista1<QString>& NombresFiltrados);
    void DameFechaHoraMenosMesaModificada(int nTipEle, QString& sFechaInicio, QString& sHoraInicio);

    // --- Result data queries (clsBaseDatos_consultas.cpp) ----------------------------
    // Level 0 polling station, 1 municipality, 2 and 3 totals. The three main queries give
    // nullptr when no row matches.
    Recordset DameDatosComunes(int Nivel, int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC,
                               const QString& CODMES);
    Recordset DameDatosCandidaturas(int nNivel, int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC,
                                    const QString& CODMES, int OrdenPresentacion, int yTipoMun, int OrderPartidos);
    Recordset DameDatosCandidaturasEsc(int Nivel, int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC,
                                       const QString& CODMES, int OrdenPresentacion, int yTipoMun, int OrderPartidos);
    Recordset DameCandidatosElectosPartido(int nTipEle, int nDisEle, int nCodMun, int nCodPar, int nNumCand);
    Recordset DameListaPartidos(int nTipEle);
    Recordset DameListaPartidosMuni(int nTipEle);
    // "N" gives the name, anything else the acronym. Its failure reaches the caller.
    QString DameNombreSiglasPartido(int nCodPar, const QString& sReturn);
    Recordset DameListaCandSenado(int TIPELE);
    // The polling stations that meet the criteria, in the board's province (and comarca); every
    // typed value is bound. 0, or the engine's error number with its description in sError and
    // an empty result; shows nothing.
    int DameConsultaMesas(const consulta::Criterios& c, consulta::Resultado& r, QString& sError);

    int DameNumeroCandidatosEleccion(int nTipEle, int nDisEle);

    // --- Board records and observations (clsBaseDatos_actas.cpp) --------------------
    Recordset DameDatosActa(int nTipEle, int nDisEle, int nCodMun, int nTipActa);
    Recordset DameMiembrosActa(int nTipEle, int nDisEle, int nCodMun, int nTipActa);
    // Headings of region nCodCom (the application's database object's, whatever the object
    // asked) and election nTipEle.
    Recordset DameEpigrafes(int nCodCom, int nTipEle, int nCodActa, int nCodIdiom);
    // The member's name; without one, the same role and order in another record.
    QString DameMiembroDelActa(int nTipEle, int nTipAct, int nDisEle, int nCodMun, int nTipMie, int nOrden);
    // nullptr when the station or the election has no observation.
    Recordset DameObservMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                             const QString& sCodMes);
    Recordset DameObservMesaTot(int nTipEle);
    // Stores the observation of a polling station of the current province: a new row with
    // the computer that stores it, or the date, time and text of the row it has (its
    // computer stays). True after the commit; false after a rollback, with no message and the
    // cause in *causa when asked.
    bool GrabarObservMesa(int nTipEle, int nCodMun, int nDisMun, const QString& sCodSec, const QString& sCodMes,
                          const QString& sMaquina, const QString& sFecha, const QString& sHora,
                          const QString& sObservacion, std::optional<platform::DbError>* causa = nullptr);
    // Replace the members of one record; all or nothing. False shows nothing: the cause goes
    // to *causa when asked.
    bool GrabarMiembrosDelActa(int TIPELE, int DISELE, int CODMUN, int tipacta, const std::vector<int>& TipMiembros,
                               const std::vector<int>& Orden, const std::vector<QString>& NOMBRE,
                               std::optional<platform::DbError>* causa = nullptr);
    // Provincia and Hora are always written; every other text only when not empty. False shows
    // nothing: the cause goes to *causa when asked.
    bool GrabarDatosDelActa(int TIPELE, int DISELE, int CODMUN, int tipacta, const QString& Provincia,
                            const QString& Hora, const QString& Dia, const QString& Mes, const QString& Anio,
                            const QString& Hora2, const QString& Dia2, const QString& Mes2, const QString& Anio2,
                            const QString& Reclamaciones, const QString& Recursos, const QString& Incidencias,
                            const QString& IncidenciasSesion, const QString& Resultados,
                            std::optional<platform::DbError>* causa = nullptr);

    // --- Polling-station writes (clsBaseDatos_mesas.cpp) -----------------------------
    // ValoresComunes 0 to 7: CENELE, CERTIF, CERCOR, VOTTOT, VOTINT, VOTELE, VOTNUL, VOTBLA.
    // Votos(i) goes to the line ORDPRE = Candidatos(i). State "R" stores neither the votes nor
    // the marks. One transaction: True after commit, False after rollback, with the cause in
    // *causa when asked; neither shows anything.
    bool ModificarMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                       const QString& sCodMes, const std::vector<int>& ValoresComunes,
                       const std::vector<int>& Candidatos, const std::vector<int>& Votos, int nCodErr, QString& sFecha,
                       QString& sHora, const QString& sEstado, std::optional<platform::DbError>* causa = nullptr);
    bool AnularMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec, const QString& sCodMes,
                    QString& sFecha, QString& sHora, std::optional<platform::DbError>* causa = nullptr);
    // The texts of language nIdioma when there are any, else those of the lowest language.
    void DameTextodeError(int iError, int nIdioma, QString& sTxtLar, QString& sTxtCor);
    bool PonSWDHONaN();

    // --- Totals summing (clsBaseDatos_totales.cpp) -----------------------------------
    // Each sums in one transaction and, when asked, allocates the seats inside it: true after
    // the commit; false after a rollback, also when the seat step failed (nothing is stored then),
    // with the cause in *causa when asked.
    bool ActualizarMunicipio(int nTipEle, int nCodMun, bool bHayCalculoDHont, int yTipoMun,
                             std::optional<platform::DbError>* causa = nullptr);
    bool ActualizarCircunscripcion(int nTipEle, int nDisEle, bool bHayCalculoDHont,
                                   std::optional<platform::DbError>* causa = nullptr);
    bool ActualizarTotalProvincia(int nTipEle, int nDisEle, bool bHayCalculoDHont,
                                  std::optional<platform::DbError>* causa = nullptr);
    // Totals of a region above 17, one row per municipality. All or nothing; its failure
    // reaches the caller as a platform::DbError.
    void CreaTotalesDesdeMunicipios();
    // Every constituency becomes one municipality (code = DISELE, named by NOMTOT) built from
    // its totals rows, and each station's candidature lines take its constituency as their
    // municipality (clsBaseDatos_conversion.cpp). True after the commit; false after a
    // rollback, with no message.
    bool ConvierteCircunscripcionesEnMunicipios();

    // --- The province update (clsBaseDatos_provincia.cpp) -------------------------------
    // Sums every municipality and constituency of the election in the working province, then
    // the province row and its seats, all in one outer transaction whose failure leaves the
    // election as it was (and is shown with the engine's cause, unless it is damage and the
    // caller asks for the cause). The steps show in progreso. True when every step did; when
    // asked, *causa holds a failed step's cause, damage before any other.
    bool ActualizarProvincia(int nTipEle, bool bHayCalculoDHont, IProgreso& progreso,
                             std::optional<platform::DbError>* causa = nullptr);
    // The same for the municipal election: every municipality with its own seats.
    bool ActualizarMunicipiosDeEleccion(int nTipEle, bool bHayCalculoDHont, IProgreso& progreso,
                                        std::optional<platform::DbError>* causa = nullptr);
    // Closes the database, compacts the file and opens it again, keeping the chosen province
    // and comarca while the file holds them. 0, or the number of a failed reopening (shown
    // already, the database closed); *bCompactada false when the file could not be compacted,
    // with the cause in *causa when asked.
    int CompactarYReabrir(const QString& sFichero, bool* bCompactada = nullptr,
                          std::optional<platform::DbError>* causa = nullptr);
    // The chosen province and comarca, which an opening resets to the file's first.
    struct Seleccion {
        int nProvincia = 0;
        int nComarca = 0;
    };
    Seleccion DameSeleccion() const { return {Provincia, Comarca}; }
    // Opens the file for writing and takes back the chosen province and comarca while the file
    // holds them. 0, or the number of a failed opening (shown already, the database closed).
    int ReabrirBase(const QString& sFichero, const Seleccion& seleccion);

    // --- Seats: quotients, majority, ties (clsBaseDatos_escanos.cpp) -----------------
    // Quotients and seats of one constituency in one transaction: true after the commit,
    // false when either step failed (nothing changes then).
    bool RepestaDHont(int nTipEle, int nDisEle);
    // Rebuild and mark the quotient set; true after the commit, false after a rollback. A tied
    // last seat given by hand (ResolverEmpate) stays given while the same quotients, with the same
    // votes, tie for it again; otherwise the seats go by their order and the trace names the holder.
    bool CalculaCocientes(int nTipEle, int nDisEle);
    bool CalculaCocientesMuni(int nTipEle, int nCodMun);
    // The same steps, their failure reaching the caller as a platform::DbError (a load's
    // transaction fails with its cause).
    void RehaceCocientes(int nTipEle, int nDisEle);
    void RehaceCocientesMuni(int nTipEle, int nCodMun);
    // Minimum votes to enter: the threshold percentage of the valid votes, rounded up.
    // Their failure (no totals row, for one) reaches the caller as a platform::DbError.
    int DameVotosMinimos(int nTipEle, int nDisEle, float& nPorExc, int& nVotVal);
    int DameVotosMinimosMuni(int nTipEle, int nCodMun, float& nPorExc, int& nVotVal);
    // Seats per candidature from the marked quotients, then the tie check and its warning.
    bool AsignaCargos(int nTipEle, int nDisEle);
    // Seats of the province row: the sums of the constituency seats by AGRPRO.
    bool ActualizaCargosNivelProvincial(int nTipEle, int nDisEle);
    // The mark of a candidature (region 17, phase 2): MARCA of its constituency rows, and the
    // constituency and province totals of this election and province marked as not summed, in
    // one transaction; true after the commit, false after a rollback.
    bool MarcarCandidatura(int nTipEle, int nDisEle, int nCodPar, int nMarca);
    // A tied last seat given to one candidature: the selection marks of the quotients listed
    // (CODMUN 0), the trace line and the recount of the constituency's seats and of the province
    // row's, all in one transaction; the recount's tie warning shows once, after the commit.
    // False after a rollback (nothing changed). Every later quotient build keeps the choice while
    // the same quotients tie again (CalculaCocientes).
    struct MarcaCociente {
        int nCodPar = 0;
        int nIdCociente = 0;
        bool bSeleccionado = false;
    };
    bool ResolverEmpate(int nTipEle, int nCodPro, int nDisEle, const std::vector<MarcaCociente>& aMarcas,
                        const QString& sTraza);
    // A tie for the last seat among the quotients of election nTipEle.
    // Its failure shows the data-access box and ends the program.
    bool HayEmpate(int nTipEle, int nCodPro, int nDisEle);

private:
    bool AsignaCargosMuni(int nTipEle, int nCodMun);
    bool AsignaCargosMayoritario(int nTipEle, int nDisEle);
    bool AsignaCargosMayoritarioMuni(int nTipEle, int nCodMun);
    // The seats of a totals row by its election's rule; true when there is nothing to allocate.
    bool AsignarEscanosFila(int nTipEle, int nDisEle);
    bool SumarFilaTotales(int nTipEle, int nDisEle, bool bHayCalculoDHont, const QString& sqlComunes,
                          const QString& sqlCandidaturas, std::optional<platform::DbError>* causa);
    // The tie warning waits for the outermost commit: the level it belongs to, or -1.
    void AvisarEmpate();
    void TrasCerrarNivel(bool bGuardado);
    int nivelAvisoEmpate_ = -1;

public:
    // --- Load of a whole set of result files (clsBaseDatos_carga.cpp) ----------------
    // True when INDMUN of the municipality in JNOMMU is "S" (any case): its seats go by
    // quotients. A failure is shown and ends the program.
    bool HayCocientesMunicipio(int nCodMun);
    // When JACTA is empty: one row per JTOTCO row (its TIPELE and DISELE, TIPACTA and CODMUN 0).
    // Failures are not reported: the rows that could not be added are left out.
    void CreaActasDesdeTotales();
    // What the staff typed into the board records before a load: the board of JCONTR (its first
    // province and zone) and, per JACTA key, the place, hours and days of its first row.
    struct ActasTecleadas {
        bool bHayJunta = false;
        int nProvincia = 0;
        int nZona = 0;
        std::vector<platform::Parametros> filas;  // the key's four values, then the typed ones
    };
    // Both let their failure reach the caller as a platform::DbError (for the load's transaction).
    ActasTecleadas LeeActasTecleadas();
    // After a load: when JCONTR holds the same board again, the typed data go back on the first
    // JACTA row of each key the new rows also have, and JMIEMBROSACTA stays; for another board
    // JMIEMBROSACTA is emptied.
    void ReponeActasTecleadas(const ActasTecleadas& antes);
    // The provinces of the board's rows (JCONTR) by code, named as the province chooser names
    // them. Its failure reaches the caller as a platform::DbError.
    struct ProvinciaCargada {
        int nCodPro = 0;
        QString sNombre;
    };
    std::vector<ProvinciaCargada> DameProvinciasCargadas();

    // --- Quotient and party lists (clsBaseDatos_cocientes.cpp) -----------------------
    // Open record sets, also when empty; nullptr only after a failure.
    Recordset DameListaCocientes(int nTipEle, int nCodMun, int nDisEle, bool lOnlySel);
    Recordset DameListaCocientesPartido(int nTipEle, int nCodMun, int nDisEle, int CodPar, int NumCocientes);
    Recordset DameListaPartidosenDHont(int nTipEle, int nDisEle, int VotMin);
    Recordset DameListaPartidosenDHontMuni(int nTipEle, int nCodMun, int VotMin);

    // --- Voters abroad (clsBaseDatos_cera.cpp) ---------------------------------------
    // A second instance works on the database of voters abroad: TipoBD, then
    // InicializaCERA and AbrirBaseCERA; Consultar (rows read forward only), Ejecutar,
    // DameTotalRegistros and CerrarBase then act on that database.
    using RecordsetCERA = std::unique_ptr<platform::OdbcRecordset>;
    // Reads the SQL-Server settings; a kind other than "SQL" or "ACC" is refused with a message.
    void InicializaCERA();
    // 0, or the error number; shows nothing.
    int AbrirBaseCERA();
    // Creates the local ELECTORES when missing; a failure ends the program.
    bool CreaTablasCERA();
    // Drops ELECTORES; its failure reaches the caller as a platform::DbError.
    void BorraELECTORES();
    // The constituencies of ELECTORES (CODCIR, NOMCIR) by code; no record set after a failure,
    // which the data-access box shows.
    Recordset DameCircunscripcionesCERA();
    // Census, requested and cast votes of a constituency (its code as ELECTORES holds it) by
    // country; no record set after a failure, which the data-access box shows.
    Recordset DameVotantesPorPaises(const QString& nCodCir, const QString& sOrden);
    int Consultar(const QString& pQuery, TipoRecordset pTipo, RecordsetCERA& rs, const platform::Parametros& p = {});
    // Description of the last failure on the database of voters abroad (never with the password).
    QString DescripcionErrorCERA() const { return ceraUltimoError_; }

    // The maintenance of the database of voters abroad: its statements in the order of sending,
    // each deletion in the dialect of TipoBD.
    enum class MantenimientoCERA { Desbloquear, Inicializar, ReiniciarVotantes, ReiniciarConteo };
    QStringList SentenciasCERA(MantenimientoCERA op) const;
    // The file that the "ACC" kind's connection points to.
    static QString FicheroBaseCERA();

private:
    QString CadenaConexionCERA() const;
    int EjecutarCERA(const QString& pQuery, const platform::Parametros& p);
    long DameTotalRegistrosCERA(const QString& sTabla);
    void CerrarCERA();
    Recordset VotantesPorPaises(const QString& nCodCir);

    QString ceraServidor_, ceraUsuario_, ceraClave_;
    bool ceraPreparada_ = false;
    QString ceraUltimoError_;
    std::unique_ptr<platform::OdbcConnection> cera_;

public:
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
    std::optional<platform::DbError> ultimoFallo_;
    bool abierta_ = false;
    int provinciaIni_ = 0;
    bool juntaAlAbrir_ = false;  // JCONTR held a board when the database was last opened
    std::vector<int> provincias_;
    std::vector<QString> nombresProvincias_;
    std::vector<int> comarcas_;
    std::vector<QString> nombresComarcas_;
};
