// Export of the trace log to a text file in the application folder.
#pragma once

namespace modFunciones {

// Writes every row of the trace, oldest first, into "TRAZA_ESCRUTINIO.TXT" of the application
// folder (Windows-1252, CR LF): machine, date dd-mm-yyyy, time and text, two blanks apart.
// An empty trace writes nothing. False after an error, which it reports itself.
bool ExportarTraza();

}  // namespace modFunciones
