#pragma once
// The picture window's colour searches: the colour-similar view of the selected item,
// its precise form over Fourier spectra, and the single-colour tool.
class CommandTable;
class PictureWnd;

void BindColorSearchCommands(PictureWnd& window, CommandTable& commands);
