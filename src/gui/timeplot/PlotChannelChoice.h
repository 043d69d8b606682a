#pragma once
// The channel choice of a plot view for its picture and report output: the channel-selection
// dialog over the plot's files, preset with the channels last chosen.
#include <vector>

class CMyPlotDoc;
class QWidget;

namespace kvgui {

// Shows the dialog; on OK the chosen channel numbers go to `viewChannels` (and to the profile)
// and the report settings to the document. False when cancelled or when the plot has nothing
// to choose from; nothing changes then.
bool ChooseChannels(CMyPlotDoc& doc, std::vector<unsigned>& viewChannels, QWidget* parent = nullptr);

}  // namespace kvgui
