#pragma once

#include "reporting/engine/page/output_data.h"

#include <QStringList>

#include <vector>

class QPrinter;

namespace kovalt {

class TPrintCom;

enum class Duplex { Off, On };

/// The default one first.
QStringList PrinterNames();

// These print on the user's default printer, on the report's own paper. Without a printer they say so and return
// false. A job that fails is cancelled and throws.

/// One job with the pages of the range.
bool PrintOutputPages(const TPrintComOutputData& data, int fromPage, int toPage, Duplex duplex = Duplex::Off);

// The engine's prepared report, at its scaling.
bool PrintPageRange(const TPrintCom& engine, int fromPage, int toPage);
/// A job for each copy.
bool PrintAllCopies(const TPrintCom& engine, int copies);
bool PrintPageCopies(const TPrintCom& engine, int page, int copies);

struct PrintJob
{
    QString Title;
    std::vector<int> Pages;
    double Scaling = 1;
    Duplex Sides = Duplex::Off;
};

/// Runs a job on the given printer.
void RunPrintJob(QPrinter& printer, const TPrintComOutputData& data, const PrintJob& job);

} // namespace kovalt
