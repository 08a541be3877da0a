#pragma once

namespace kovalt {

class TKvProject;

/// Takes a project from business tax to value-added tax (营改增): the reformed editions of its ration libraries, the
/// base prices of its rations, and the profit and tax rates. Prices and fee standards are left to the user.
void ConvertToVat(TKvProject& project);

} // namespace kovalt
