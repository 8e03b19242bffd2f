// The printed reports: the printer's set-up, the top of every page, the result sheets of a
// polling station, a municipality and a total, their batches, the quotient reports, the
// control reports, the two listings and the trace printout.
// Each report is one print document on the system printer (reports/modFuncionesInformes.h
// lays the page out). A report traps its own errors: a printer error is passed over or
// stops a batch, any other shows messages 484 and 485; every path ends the document.
#pragma once

#include "shell/servicios/Globales.h"

#include <QString>

namespace modFuncionesInformes {

// Sets the system printer up for a document in orientation 1 (portrait) or 2 (landscape),
// opens it with its first page and loads the layout state with the printer's scale. When
// the settings file names a folder ([IMPRESION] CarpetaPDF), the document is a PDF file
// there. A failure shows the standard box (messages 467 and 397) and answers false.
bool InicializarImpresora(int nOrientacion);

// One sheet per polling station of every municipality of the list (codes and their texts
// from 1), or with bFiltroFecha only the modified or annulled ones (in the range when the
// start date, "dd/mm/yyyy", is given). Each municipality numbers its pages from 1. A
// printer error stops the batch; the pages printed come out.
void ImprimirResultadosPorMesas(bool bFiltroFecha, const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                                const QString& sHoraFin, bool bOrdenPresentacion);

// The sheet of every municipality of the list in one document, pages numbered through it.
// A sheet with a printer error is completed and the batch stops after it.
void ImprimirResultadosMunicipios(bool bOrdenPresentacion, const Lista1<int>& aMunicipios,
                                  const Lista1<QString>& aNombres);

}  // namespace modFuncionesInformes

namespace modInformes {

// The top of a report page: the region's logo (region 4) and the election's title.
void ImprimirCabeceraPagina(bool bVertical);

// Polling-station sheet as a document of its own.
void ImprimirMesa(int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC, const QString& CODMES,
                  bool bOrdenPresentacion);
// One sheet of a batch, on the open document; nPagina counts its pages. False when it
// stopped on an error.
bool ImprimirMesaLote(int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC, const QString& CODMES,
                      int& nPagina, bool bOrdenPresentacion);
void ImprimirMarcoMesa(int TIPELE, int nPagina);
void ImprimirCabeceraMesa(int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC, const QString& CODMES);
// The sheets of the stations of one municipality, pages counted on from nPagina. False
// when a sheet stopped.
bool ImprimirMesasMunicipio(int TIPELE, int DISELE, int CODMUN, int nPagina, bool bFiltroFecha,
                            const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                            const QString& sHoraFin, bool bOrdenPresentacion);

// Totals sheet of a constituency (DISELE), the province (DISELE 0) or the region
// (province 99), with the seat chart where it applies.
void ImprimirTotales(int TIPELE, int DISELE, bool bOrdenPresentacion);
void ImprimirMarcoTotales(int TIPELE, int DISELE, bool bTotalProvincial, int nPagina);
void ImprimirCabeceraTotales(int TIPELE, int CODMUN, int DISELE, bool bTotalProvincial, bool bConCifras);

// Municipality sheet: a first sheet sets the printer up, a last one ends the document.
// False after a printer error (the sheet is completed) or a failed set-up.
bool ImprimirMunicipio(int TIPELE, int DISELE, int CODMUN, bool bPrimero, bool bUltimo, bool bOrdenPresentacion);
void ImprimirMarcoMunicipio(int TIPELE, int CODMUN, int nPagina);
void ImprimirCabeceraMunicipio(int TIPELE, int DISELE, int CODMUN);

// The winning quotients of a constituency (DISELE) or, in a municipal election, of a
// municipality (CODMUN), in the order of the seats; portrait, 43 a page.
void ImprimirCocientes(int TIPELE, int CODMUN, int DISELE);
void ImprimirMarcoCocientes(int TIPELE, int CODMUN, int DISELE, int nPagina);
// Every candidature's quotients by divisor, the winning ones bold and the next regular;
// landscape, 15 divisors and 30 candidatures a page.
void ImprimirCocientesPartidos(int TIPELE, int CODMUN, int DISELE);
void ImprimirMarcoCocientesPartidos(int TIPELE, int CODMUN, int DISELE, int nPagina);

// Control report of kind 0 (every station), 1 (in error), 2 (modified or annulled) or 3
// (neither) over the municipalities of the list (codes and their texts from 1).
void ImprimirInformeControl(int nTipo, int nTipEle, int nDisEle, const Lista1<int>& aMunicipios,
                            const Lista1<QString>& aNombres);
void ImprimirMarcoControl(int nTipo, int nTipEle, int nDisEle, int nPagina);

// The listing of the polling stations of the municipalities of the list for the current
// election, each a column of figures; with bEspacio beside their provisional values.
// bVertical asks for portrait (more than 32 candidatures print in portrait anyway). A
// column that overflows turns bPaginaPorMunicipio on for the rest of the run.
void ImprimirListadoMesas(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres, bool& bPaginaPorMunicipio,
                          int nDisEle, bool bEspacio, bool bOrdenPresentacion, bool bVertical);
// The same for the stations modified or annulled between two moments ("dd/mm/yyyy", "hh:mm").
void ImprimirListadoMesasPorFecha(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                  const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                                  const QString& sHoraFin, bool& bPaginaPorMunicipio, int nDisEle, bool bEspacio,
                                  bool bOrdenPresentacion, bool bVertical);
// sDesde and sHasta not empty: the frame of the dated listing.
void ImprimirMarcoListadoMesas(int nPagina, const QString& sDesde, const QString& sHasta, int nTipEle, int nDisEle,
                               bool bVertical);

// The listing of municipalities of the list for the current election, several a page with
// their summaries and candidature votes. bVertical asks for portrait (more than 30
// candidatures print in portrait anyway).
void ImprimirListadoMunicipios(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres, int nDisEle,
                               bool bOrdenPresentacion, bool bVertical);
void ImprimirMarcoListadoMunicipios(int nPagina, int nTipEle, int nDisEle, bool bVertical);

// The trace log, newest first; with nFiltro not 0 only the entries of the date sFecha
// (read day first; a text that is not a date matches nothing).
void ImprimirTraza(int nFiltro, const QString& sFecha);
void ImprimirMarcoTraza(int nPagina);

}  // namespace modInformes
