#pragma once

// The running track's tile map: kTrackColumns along the track, kTrackRows
// across it; rows 5 to 7 are the lanes. The id of a cell (-1 empty).
const int kTrackColumns = 60;
const int kTrackRows = 12;
int TrackTileId(int nColumn, int nRow);
