-- Column choices of the grids, per user, screen and grid: which columns are
-- shown and how wide they are (the column chooser keeps them here so that
-- they follow the user from workstation to workstation).
CREATE TABLE ViewerSettings (
    UserID INTEGER NOT NULL,
    FormName VARCHAR(100) NOT NULL,
    GridName VARCHAR(100) NOT NULL,
    ColumnName VARCHAR(100) NOT NULL,
    Visible SMALLINT NOT NULL DEFAULT 1,
    Width INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (UserID, FormName, GridName, ColumnName)
);
