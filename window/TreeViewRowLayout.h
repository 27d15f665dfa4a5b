#pragma once

class QTreeView;

// Gives back the memory a tree view keeps for the layout of rows it no longer has. Qt keeps that
// allocation after a reset, and reuses it, so a list that once held a million rows would hold
// about 40 MB for good.
void ReleaseRowLayout(QTreeView& view);
