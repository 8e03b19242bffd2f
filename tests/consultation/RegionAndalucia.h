// The region's totals of the 2018 Andalusian Parliament election, built from the official
// results of its eight provinces (tests/database/data/andalucia2018.txt) and the published seats.
#pragma once

#include <QString>

#include <map>

// Statements that write the region's totals row and lines (province 99, constituency 0) of
// election 5, and the candidatures (JPARTI) that `codigos` (acronym -> CODPAR of a database
// that has them already) does not hold; those take codes from 100 up.
QString RegionAndalucia2018(const std::map<QString, int>& codigos = {});
