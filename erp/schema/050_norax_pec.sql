-- Schema NORAX_PEC: cattle purchase, slaughter and deboning records that the label checks and
-- the slaughter-record print mark read.

CREATE TABLE IF NOT EXISTS norax_pec.ordem_compra_gado (
  id_ordem_compra_gado numeric(12) PRIMARY KEY,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  data_abate timestamp
);

CREATE TABLE IF NOT EXISTS norax_pec.lote_abate (
  id_lote_abate numeric(12) PRIMARY KEY,
  id_ordem_compra_gado numeric(12) REFERENCES norax_pec.ordem_compra_gado,
  codigo_empresa numeric(4) REFERENCES norax_fis.empresa,
  data_abate timestamp
);

CREATE TABLE IF NOT EXISTS norax_pec.carcaca_pesagem (
  id_carcaca_pesagem numeric(12) PRIMARY KEY,
  id_lote_abate numeric(12) REFERENCES norax_pec.lote_abate,
  banda numeric(1),
  peso numeric(12,3)
);

-- Slaughter records; the first four characters of CRACHA (carcass tag) with the slaughter date
-- and company identify an animal's records. RESULTADO_CLASSIFICACAO: 'EX' export, 'NR' ...
CREATE TABLE IF NOT EXISTS norax_pec.registro_abate (
  id_registro_abate numeric(12) PRIMARY KEY,
  cracha varchar(20) NOT NULL,
  data_abate timestamp NOT NULL,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  id_lote_abate numeric(12) REFERENCES norax_pec.lote_abate,
  id_carcaca_pesagem numeric(12) REFERENCES norax_pec.carcaca_pesagem,
  resultado_classificacao varchar(2),
  imprimiu numeric(1),
  segunda_via numeric(1),
  usuario_segunda_via varchar(63)
);
CREATE INDEX IF NOT EXISTS registro_abate_cracha
  ON norax_pec.registro_abate (substr(cracha, 1, 4), data_abate, codigo_empresa);

-- Slaughter destinations. MODELO_RASTREABILIDADE 'N', 'S' or 'B'; TIPO_DESTINO 'D' domestic.
CREATE TABLE IF NOT EXISTS norax_pec.destino_abate (
  id_destino_abate numeric(10) PRIMARY KEY,
  descricao varchar(60) NOT NULL,
  modelo_rastreabilidade varchar(1),
  mercado_interno numeric(1),
  tipo_destino varchar(1)
);

CREATE TABLE IF NOT EXISTS norax_pec.pesagem_desossa (
  id_pesagem_desossa numeric(12) PRIMARY KEY,
  id_ordem_producao numeric(12) NOT NULL,
  sequencial_produto numeric(10),
  peso numeric(12,3),
  data_pesagem timestamp
);
CREATE INDEX IF NOT EXISTS pesagem_desossa_ordem ON norax_pec.pesagem_desossa (id_ordem_producao);

CREATE TABLE IF NOT EXISTS norax_pec.entrada_desossa_retorno (
  id_entrada_desossa_retorno numeric(12) PRIMARY KEY,
  id_ordem_producao numeric(12) NOT NULL,
  sequencial_produto numeric(10),
  peso_retorno numeric(12,3)
);
CREATE INDEX IF NOT EXISTS entrada_desossa_retorno_ordem
  ON norax_pec.entrada_desossa_retorno (id_ordem_producao);
